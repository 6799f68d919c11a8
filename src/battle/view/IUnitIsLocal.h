#pragma once
// Whether the unit a scene object shows belongs to the local player's side.
// Bullet views implement it, hot-fix scene scripts through their adaptor,
// and effect skins ask it on their grandparent object.

namespace HotFix_Common {

class IUnitIsLocal {
public:
    virtual ~IUnitIsLocal() = default;
    [[nodiscard]] virtual bool IsLocal() = 0;
};

} // namespace HotFix_Common

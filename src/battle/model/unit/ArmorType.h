#pragma once
// Armour flags of a unit row (UnitBase::m_unitArmor holds one or more of
// them). Values of the definition tables; they never change.

#include <cstdint>

namespace HotFix_Common {

class ArmorType {
public:
    ArmorType() = delete;

    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t LightArmor = 1;
    static constexpr std::int32_t Building = 2;
    static constexpr std::int32_t Boss = 4;
    static constexpr std::int32_t Crystal = 8;
    static constexpr std::int32_t Flying = 16;
};

} // namespace HotFix_Common

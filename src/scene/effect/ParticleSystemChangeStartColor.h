#pragma once
// The side's gradient as the start colour of the particle system on its
// object (no restart); nothing without one. Main thread.

#include "scene/effect/ChangeMagicColor.h"

#include "engine/effects/Curves.h"

namespace HotFix_Common {

class ParticleSystemChangeStartColor : public ChangeMagicColor {
public:
    void SetColor(ColorSide side) override;
    // Template fields: "Blue", "Red".
    void deserialize(const nlohmann::json& fields) override;

    Engine::MinMaxGradient Blue;
    Engine::MinMaxGradient Red;
};

} // namespace HotFix_Common

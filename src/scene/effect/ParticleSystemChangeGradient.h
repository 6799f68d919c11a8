#pragma once
// Base of the side-colour components that set one gradient of the particle
// system on their object to the side's gradient: the two gradients and
// their template fields; each subclass names the property it sets. Nothing
// happens on an object without a particle system. Main thread.

#include "scene/effect/ChangeMagicColor.h"

#include "engine/effects/Curves.h"

namespace HotFix_Common {

class ParticleSystemChangeGradient : public ChangeMagicColor {
public:
    // Template fields: "Blue", "Red" (besides the base's).
    void deserialize(const nlohmann::json& fields) override;

    Engine::MinMaxGradient Blue;
    Engine::MinMaxGradient Red;

protected:
    [[nodiscard]] const Engine::MinMaxGradient& SideGradient(ColorSide side) const noexcept
    {
        return IsBlue(side) ? Blue : Red;
    }
    // The particle system on this component's object, or null.
    [[nodiscard]] Engine::ParticleSystem* System() const;
};

} // namespace HotFix_Common

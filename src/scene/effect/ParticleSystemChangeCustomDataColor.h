#pragma once
// The side's plain colour as the colour of the Custom2 stream of the
// particle system on its object; nothing without one. Main thread.

#include "scene/effect/ChangeMagicColor.h"

namespace HotFix_Common {

class ParticleSystemChangeCustomDataColor : public ChangeMagicColor {
public:
    void SetColor(ColorSide side) override;
    // Template fields: "Blue", "Red".
    void deserialize(const nlohmann::json& fields) override;

    Engine::Color Blue{0.0F, 0.0F, 1.0F, 1.0F};
    Engine::Color Red{1.0F, 0.0F, 0.0F, 1.0F};
};

} // namespace HotFix_Common

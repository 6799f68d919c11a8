#pragma once
// The hero's strength ring on its shadow object: every rendered frame, when
// the player's hero's strength changed, the float "_Progress" of the decal's
// material takes strength / GameData::g_nMaxStrength. A slider
// "sliderStrength" below the object (the kit draws the ring as one) shows
// the same value. The hero view sets the player when it makes the shadow.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <limits>

namespace Engine {
class RenderComponent;
class Slider;
} // namespace Engine

namespace HotFix_Common {

class Player;

class BattleHeroStrengthProgressBar : public Engine::Component {
public:
    static constexpr const char* kSliderPath = "sliderStrength";

    // The fraction shown for `strength` of `maxStrength` (0 when there is no maximum).
    [[nodiscard]] static float Progress(std::int32_t strength, std::int32_t maxStrength) noexcept;

    // Not owned. Read only while the battle's teams still hold a player at
    // this address: a player that left (a battle reset) is never touched.
    Player* player = nullptr;
    std::int32_t currentProgress = std::numeric_limits<std::int32_t>::min();

protected:
    void start() override;
    void update() override;

private:
    Engine::Handle<Engine::RenderComponent> material; // the renderer whose material carries "_Progress"
    Engine::Handle<Engine::Slider> m_slider;
};

} // namespace HotFix_Common

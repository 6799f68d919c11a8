#pragma once
// Lights the part of a place-card animation that matches the placing
// player's race: one light object per race, in race order. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class PlaceCardAnimationRaceLight : public Engine::Component {
public:
    // Light i (from 0) is active exactly when raceType = i + 1; race 0 or one
    // beyond the list turns every light off.
    void Show(std::int32_t raceType);

    // Template field: "Lights", the paths of the light objects below this one;
    // without it, the children of the child "Lights" in order.
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Handle<Engine::GameObject>> Lights;

protected:
    void awake() override;

private:
    std::vector<std::string> m_lightPaths;
};

} // namespace HotFix_Common

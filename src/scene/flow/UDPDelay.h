#pragma once
// The network-delay label of the battle canvas: once a second it shows the
// mean delay of the last 30 samples as "Nms" with its background, for
// delays from 1 to 1000 ms; nothing otherwise, and nothing in replays.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

class UDPDelay : public Engine::Component {
public:
    // The delay source (none: no delay known).
    std::function<std::int64_t()> delay;
    Engine::Handle<Engine::GameObject> background;
    float t = 0.0F;

    // One frame of `dt` seconds.
    void Step(float dt);
    // The label text for a delay of `ms`.
    [[nodiscard]] static std::string TextOf(std::int64_t ms);

protected:
    void update() override;
};

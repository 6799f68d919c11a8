#pragma once
// The colours of a bullet's particle system by its maker's attack bonus
// (scene component on bullet templates): SetColor picks the start colour by
// index. Main thread.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ParticleSystem;
} // namespace Engine

namespace HotFix_Common {

class BulletChangeColor : public Engine::Component {
public:
    // The start colour of its particle system becomes Colors[i]: i = 0 for a
    // negative index, else the smaller of `index` and the last position.
    // Nothing without a particle system or without colours.
    void SetColor(std::int32_t index);

    // Template field: "Colors", a list of [r, g, b, a].
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Color> Colors;

private:
    Engine::Handle<Engine::ParticleSystem> _particleSystem; // looked up on first use
};

} // namespace HotFix_Common

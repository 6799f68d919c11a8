#pragma once
// Fades a particle effect out: `Delay` seconds after its object is enabled,
// the material float "_fade" falls from 1 to 0 over 1 / `DissolveSpeed`
// seconds; each enabling starts it over from full. The material is the
// particle renderer's own copy, taken when the component first runs; none
// without a particle system or with its render mode None. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class Material;
class ParticleSystem;
} // namespace Engine

namespace HotFix_Common {

class drake_dissolve : public Engine::Component {
public:
    // Template fields: "DissolveSpeed" (per second), "Delay" (seconds).
    void deserialize(const nlohmann::json& fields) override;

    // The material written to, while its renderer exists.
    [[nodiscard]] Engine::Material* Material() const noexcept;

    float DissolveSpeed = 1.0F;
    float Delay = 0.5F;
    float value = 1.0F; // the "_fade" last written
    float time = 0.0F;  // seconds since enabled

protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    Engine::Handle<Engine::ParticleSystem> m_renderer;
    Engine::Material* m_material = nullptr; // owned by m_renderer
};

} // namespace HotFix_Common

/*
 * Counts the seconds since enabling and, past the delay, lowers a fade value and writes it to the
 * particle renderer's material.
 */
#include "scene/effect/drake_dissolve.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void drake_dissolve::deserialize(const nlohmann::json& fields)
{
    DissolveSpeed = fields.value("DissolveSpeed", DissolveSpeed);
    Delay = fields.value("Delay", Delay);
}

// The raw pointer is given out only while the renderer's handle still resolves.
Engine::Material* drake_dissolve::Material() const noexcept { return m_renderer.get() ? m_material : nullptr; }

void drake_dissolve::start()
{
    auto* renderer = gameObject().getComponent<Engine::ParticleSystem>();
    if (!renderer || renderer->renderMode == Engine::ParticleSystem::RenderMode::None)
        return;
    m_renderer = renderer;
    m_material = &renderer->instanceMaterial();
}

void drake_dissolve::onEnable()
{
    value = 1.0F;
    time = 0.0F;
}

void drake_dissolve::update()
{
    const float dt = gameObject().runtime().time().deltaTime;
    time += dt;
    Engine::Material* material = Material();
    // With the defaults, a 0.02 s frame after the first 0.5 s lowers value by 0.02. The test comes
    // before the subtraction, so the last write can fall just below 0.
    if (!material || value <= 0.0F || time <= Delay)
        return;
    value -= dt * DissolveSpeed;
    material->properties().setFloat("_fade", value);
}

} // namespace HotFix_Common

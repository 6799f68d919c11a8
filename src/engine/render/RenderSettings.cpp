/*
 * Holds the ambient and sun settings and turns them into a SceneLighting value, which then lights
 * surfaces without going back to the settings. Each setter raises the revision, even when it
 * stores the value already there. lighting() reads the light and the skybox tint at the time of
 * the call; changes made directly to those objects pass through no setter here and leave the
 * revision as it is.
 */
#include "engine/render/RenderSettings.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void RenderSettings::setSun(Light* light) noexcept
{
    m_sun = Handle<Light>(light);
    ++m_revision;
}

void RenderSettings::setAmbientMode(AmbientMode mode) noexcept
{
    m_ambientMode = mode;
    ++m_revision;
}

void RenderSettings::setAmbientSkyColor(const Color& color) noexcept
{
    m_sky = color;
    ++m_revision;
}

void RenderSettings::setAmbientEquatorColor(const Color& color) noexcept
{
    m_equator = color;
    ++m_revision;
}

void RenderSettings::setAmbientGroundColor(const Color& color) noexcept
{
    m_ground = color;
    ++m_revision;
}

void RenderSettings::setSkybox(std::shared_ptr<const Material> material)
{
    m_skybox = std::move(material);
    ++m_revision;
}

namespace {

Color mix(const Color& a, const Color& b, float t) noexcept
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

Color SceneLighting::ambient(const Vector3& normal) const noexcept
{
    if (mode != AmbientMode::Trilight)
        return sky;
    // The clamp keeps an overlong normal from pushing mix past its end colours. A y of 0.25 lands
    // a quarter of the way from equator to sky, -0.25 a quarter of the way to ground.
    const float up = std::clamp(normal.y, -1.0f, 1.0f);
    return up >= 0.0f ? mix(equator, sky, up) : mix(equator, ground, -up);
}

Color SceneLighting::shade(const Color& base, const Vector3& normal) const noexcept
{
    const Color a = ambient(normal);
    // Negated because sunDirection points away from the sun: light along (0, -1, 0) on a normal of
    // (0, 1, 0) gives 1. Surfaces turned away are held at 0 and keep only the ambient term.
    const float facing =
        std::max(0.0f, -(normal.x * sunDirection.x + normal.y * sunDirection.y + normal.z * sunDirection.z));
    const auto channel = [facing](float b, float amb, float light) {
        return std::clamp(b * (amb + light * facing), 0.0f, 1.0f);
    };
    return {channel(base.r, a.r, sun.r), channel(base.g, a.g, sun.g), channel(base.b, a.b, sun.b), base.a};
}

SceneLighting RenderSettings::lighting() const
{
    SceneLighting l;
    l.mode = m_ambientMode;
    l.sky = m_sky;
    l.equator = m_equator;
    l.ground = m_ground;
    // Without a "_Color" entry that holds a Color, the sky colour set by hand stays in force.
    if (m_ambientMode == AmbientMode::Skybox && m_skybox)
        if (const MaterialValue* tint = m_skybox->properties().find("_Color");
            tint && std::holds_alternative<Color>(*tint))
            l.sky = std::get<Color>(*tint);
    if (const Light* light = m_sun.get(); light && light->enabled() && light->gameObject().activeInHierarchy()) {
        const Vector3 f = light->transform().forward();
        const float length = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
        // A zero-length forward keeps the default downward direction instead of dividing by zero.
        if (length > 0.0f)
            l.sunDirection = f / length;
        l.sun = {light->color.r * light->intensity, light->color.g * light->intensity,
                 light->color.b * light->intensity, 1.0f};
    }
    return l;
}

} // namespace Engine

/*
 * Applies a colour to whichever renderer the object has and remembers it, so repeated calls with
 * the same colour stop before any component lookup.
 */
#include "scene/effect/ChangeColor.h"

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

namespace {

// Equals a distance of 1e-5, far below one 8-bit colour step: 1/255 in one component gives about
// 1.5e-5 squared, which still passes as a change.
constexpr float kSameColorSquared = 1e-10F;

float DistanceSquared(const Engine::Color& p, const Engine::Color& q)
{
    const float dr = p.r - q.r;
    const float dg = p.g - q.g;
    const float db = p.b - q.b;
    const float da = p.a - q.a;
    return dr * dr + dg * dg + db * db + da * da;
}

} // namespace

void ChangeColor::SetColor(float r, float g, float b, float a)
{
    const Engine::Color color{r, g, b, a};
    if (DistanceSquared(color, m_currentColor) < kSameColorSquared)
        return;
    Engine::RenderComponent* renderer = gameObject().getComponent<Engine::MeshRenderer>();
    if (!renderer)
        renderer = gameObject().getComponent<Engine::SkeletonAnimation>();
    if (!renderer)
        return;
    // Recorded only once a renderer is found; a call made without one leaves the old value, so the
    // same colour can still be applied later.
    m_currentColor = color;
    // Every renderer draws with a material (its own or the kind's default),
    // so the instance always exists here.
    Engine::Material& material = renderer->instanceMaterial();
    material.properties().setFloat("_AlphaScale", a);
    material.setColor(color);
}

} // namespace HotFix_Common

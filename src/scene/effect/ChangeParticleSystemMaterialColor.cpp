/*
 * Tints a particle system through its material rather than its start colour, so unlike the base
 * class it neither rewinds the system nor schedules a restart.
 */
#include "scene/effect/ChangeParticleSystemMaterialColor.h"

#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"

namespace HotFix_Common {

void ChangeParticleSystemMaterialColor::SetColor(ColorSide side)
{
    auto* ps = gameObject().getComponent<Engine::ParticleSystem>();
    if (!ps || ps->renderMode == Engine::ParticleSystem::RenderMode::None)
        return;
    ps->instanceMaterial().properties().setColor("_BaseColor", SideColor(side));
}

} // namespace HotFix_Common

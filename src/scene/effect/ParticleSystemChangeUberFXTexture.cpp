/*
 * Writes the side's texture to the particle system's instance material, which is asked for only
 * once the system is found and its render mode is not None.
 */
#include "scene/effect/ParticleSystemChangeUberFXTexture.h"

#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace HotFix_Common {

void ParticleSystemChangeUberFXTexture::SetColor(ColorSide side)
{
    auto* ps = gameObject().getComponent<Engine::ParticleSystem>();
    if (!ps || ps->renderMode == Engine::ParticleSystem::RenderMode::None)
        return;
    ps->instanceMaterial().properties().setTexture("_MainTex", IsBlue(side) ? BlueMainTex : RedMainTex);
}

} // namespace HotFix_Common

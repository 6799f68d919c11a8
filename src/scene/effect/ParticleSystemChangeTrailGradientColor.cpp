/*
 * Sets the trail module's colour over lifetime to the side's gradient; without a particle system
 * nothing happens.
 */
#include "scene/effect/ParticleSystemChangeTrailGradientColor.h"

#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeTrailGradientColor::SetColor(ColorSide side)
{
    if (Engine::ParticleSystem* ps = System())
        ps->trails.colorOverLifetime = SideGradient(side);
}

} // namespace HotFix_Common

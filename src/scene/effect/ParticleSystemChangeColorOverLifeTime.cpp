/*
 * Overwrites the system's lifetime gradient with the side's, so the last side set is the one that
 * holds.
 */
#include "scene/effect/ParticleSystemChangeColorOverLifeTime.h"

#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeColorOverLifeTime::SetColor(ColorSide side)
{
    if (Engine::ParticleSystem* ps = System())
        ps->colorOverLifetime.color = SideGradient(side);
}

} // namespace HotFix_Common

/*
 * Assigns the chosen gradient whole to the main module's start colour after a null check.
 */
#include "scene/effect/ParticleSystemChangeStartColor.h"

#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeStartColor::SetColor(ColorSide side)
{
    if (Engine::ParticleSystem* ps = System())
        ps->main.startColor = SideGradient(side);
}

} // namespace HotFix_Common

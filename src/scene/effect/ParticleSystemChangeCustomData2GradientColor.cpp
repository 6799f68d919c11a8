/*
 * Writes the side's gradient into the second custom stream and leaves the system's own colour over
 * lifetime unchanged.
 */
#include "scene/effect/ParticleSystemChangeCustomData2GradientColor.h"

#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeCustomData2GradientColor::SetColor(ColorSide side)
{
    if (Engine::ParticleSystem* ps = System())
        ps->customData.custom2 = SideGradient(side);
}

} // namespace HotFix_Common

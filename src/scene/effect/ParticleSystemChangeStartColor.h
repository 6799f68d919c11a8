#pragma once
// The side's gradient as the start colour of the particle system on its
// object (no restart); nothing without one. Main thread.

#include "scene/effect/ParticleSystemChangeGradient.h"

namespace HotFix_Common {

class ParticleSystemChangeStartColor : public ParticleSystemChangeGradient {
public:
    void SetColor(ColorSide side) override;
};

} // namespace HotFix_Common

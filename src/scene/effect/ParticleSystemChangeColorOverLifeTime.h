#pragma once
// The side's gradient as the colour over lifetime of the particle system on
// its object; nothing without one. Main thread.

#include "scene/effect/ParticleSystemChangeGradient.h"

namespace HotFix_Common {

class ParticleSystemChangeColorOverLifeTime : public ParticleSystemChangeGradient {
public:
    void SetColor(ColorSide side) override;
};

} // namespace HotFix_Common

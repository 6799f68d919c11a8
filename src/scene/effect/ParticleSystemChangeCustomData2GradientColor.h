#pragma once
// The side's gradient as the colour of the Custom2 stream of the particle
// system on its object; nothing without one. Main thread.

#include "scene/effect/ParticleSystemChangeGradient.h"

namespace HotFix_Common {

class ParticleSystemChangeCustomData2GradientColor : public ParticleSystemChangeGradient {
public:
    void SetColor(ColorSide side) override;
};

} // namespace HotFix_Common

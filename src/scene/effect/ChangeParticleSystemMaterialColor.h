#pragma once
// The side colour as "_BaseColor" of the particle renderer's own material;
// nothing without a particle system or when it draws nothing (render mode None). Main thread.

#include "scene/effect/ChangeMagicColor.h"

namespace HotFix_Common {

class ChangeParticleSystemMaterialColor : public ChangeMagicColor {
public:
    void SetColor(ColorSide side) override;
};

} // namespace HotFix_Common

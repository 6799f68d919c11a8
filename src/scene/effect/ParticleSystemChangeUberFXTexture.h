#pragma once
// The side's texture as "_MainTex" of the particle renderer's own material;
// nothing without a particle system or when it draws nothing (render mode
// None). The textures are given by whoever builds the effect. Main thread.

#include "scene/effect/ChangeMagicColor.h"

#include <memory>

namespace Engine {
class Texture;
}

namespace HotFix_Common {

class ParticleSystemChangeUberFXTexture : public ChangeMagicColor {
public:
    void SetColor(ColorSide side) override;

    std::shared_ptr<const Engine::Texture> BlueMainTex;
    std::shared_ptr<const Engine::Texture> RedMainTex;
};

} // namespace HotFix_Common

#pragma once
// A lighting scene's set-up: when first updated the light of its child
// "Directional Light" becomes the sun, and the ambient light takes
// `ambientMode` with the colours or sky that mode reads (Skybox: `skyBox`;
// Trilight: sky, equator and ground colours; Flat: the sky colour; any other
// mode nothing more). Without that child or its light the sun is none,
// logged. Main thread.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/RenderSettings.h"

#include <memory>

namespace Engine {
class Material;
} // namespace Engine

namespace HotFix_Common {

class LightingMapUtils : public Engine::Component {
public:
    Engine::Color skyColor{0.212f, 0.227f, 0.259f, 1.0f};
    Engine::Color equatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    Engine::Color groundColor{0.047f, 0.043f, 0.035f, 1.0f};
    std::shared_ptr<const Engine::Material> skyBox;
    Engine::RenderSettings::AmbientMode ambientMode = Engine::RenderSettings::AmbientMode::Skybox;

protected:
    void start() override;
};

} // namespace HotFix_Common

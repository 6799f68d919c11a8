#pragma once
// Forces the main-light shadow keywords on a material (a debugging aid of
// the shadow set-up; nothing in the battle calls it): ForceShadows enables
// "_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE" and "_SHADOWS_SOFT"
// and logs the shader's name and the material's keywords. Main thread.

#include "engine/Component.h"

#include <memory>

namespace Engine {
class Material;
}

namespace HotFix_Common {

class ForceShadowKeywords : public Engine::Component {
public:
    void ForceShadows();
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    std::shared_ptr<Engine::Material> targetMaterial;
};

} // namespace HotFix_Common

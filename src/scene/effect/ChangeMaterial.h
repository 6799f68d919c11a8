#pragma once
// Swaps the mesh renderer's material for the side: BlueMaterial for Blue,
// RedMaterial otherwise; nothing without a mesh renderer. Called by the unit
// view for every ChangeMaterial below the unit's picture. Main thread.

#include "scene/detail/ColorSide.h"

#include "engine/Component.h"

#include <memory>

namespace Engine {
class Material;
}

namespace HotFix_Common {

class ChangeMaterial : public Engine::Component {
public:
    void SetMaterial(ColorSide side);

    std::shared_ptr<const Engine::Material> BlueMaterial;
    std::shared_ptr<const Engine::Material> RedMaterial;
};

} // namespace HotFix_Common

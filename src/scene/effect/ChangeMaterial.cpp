/*
 * Hands the mesh renderer one of two preset materials by side; a material left unset is passed on
 * as null.
 */
#include "scene/effect/ChangeMaterial.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace HotFix_Common {

void ChangeMaterial::SetMaterial(ColorSide side)
{
    if (auto* renderer = gameObject().getComponent<Engine::MeshRenderer>())
        renderer->setMaterial(side == ColorSide::Blue ? BlueMaterial : RedMaterial);
}

} // namespace HotFix_Common

/*
 * Goes from the object's label to its font and on to the font's material, giving up quietly at the
 * first one missing.
 */
#include "tools/scripts/TextMaterialShaderReset.h"

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/MeshText.h"

#include <string>

namespace HotFix_Common {

void TextMaterialShaderReset::update()
{
    const auto* label = gameObject().getComponent<Engine::MeshText>();
    if (!label)
        return;
    const Engine::Font* font = label->effectiveFont();
    if (!font || !font->material())
        return;
    // This is the font's material, not a copy, so the change also reaches other labels drawn with
    // it.
    Engine::Material& material = *font->material();
    // Set once: the lookup by name is not repeated every frame.
    if (material.shaderName() != Engine::MeshText::kMobileDistanceFieldShader)
        material.setShaderName(std::string(Engine::MeshText::kMobileDistanceFieldShader));
}

} // namespace HotFix_Common

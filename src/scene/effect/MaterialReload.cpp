/*
 * Chains two loads: start asks for the material, OnMaterial puts it on the renderer and asks for
 * the texture, and OnTexture completes that same material. Each answer may come in a later frame,
 * so it is checked again on arrival.
 */
#include "scene/effect/MaterialReload.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void MaterialReload::deserialize(const nlohmann::json& fields)
{
    MaterialAbName = fields.value("MaterialAbName", MaterialAbName);
    MaterialName = fields.value("MaterialName", MaterialName);
    TextureAbName = fields.value("TextureAbName", TextureAbName);
    TextureName = fields.value("TextureName", TextureName);
}

void MaterialReload::start()
{
    // All four names are needed up front, so a material is not loaded when its texture could not
    // be asked for.
    if (MaterialAbName.empty() || MaterialName.empty() || TextureAbName.empty() || TextureName.empty() || !loader)
        return;
    loader->LoadMaterial(MaterialAbName, MaterialName,
                         [self = Engine::Handle<MaterialReload>(this)](std::shared_ptr<Engine::Material> material) {
                             if (MaterialReload* reload = self.get())
                                 reload->OnMaterial(std::move(material));
                         });
}

void MaterialReload::onDestroy() { m_bDestroied = true; }

void MaterialReload::OnMaterial(std::shared_ptr<Engine::Material> material)
{
    if (m_bDestroied || !material)
        return;
    auto* renderer = gameObject().getComponent<Engine::RenderComponent>();
    // Without a renderer the chain ends here and the texture is never requested.
    if (!renderer)
        return;
    // A shader stored with the bundle is re-bound to the runtime's of that name.
    material->setShaderName(material->shaderName());
    // Kept so that OnTexture changes the very object handed to the renderer. If the texture fails,
    // the material stays on with the texture it came with.
    m_material = material;
    renderer->setMaterial(material);
    loader->LoadTexture(TextureAbName, TextureName,
                        [self = Engine::Handle<MaterialReload>(this)](std::shared_ptr<const Engine::Texture> texture) {
                            if (MaterialReload* reload = self.get())
                                reload->OnTexture(std::move(texture));
                        });
}

void MaterialReload::OnTexture(std::shared_ptr<const Engine::Texture> texture)
{
    if (m_bDestroied || !texture || !m_material)
        return;
    m_material->setMainTexture(std::move(texture));
}

} // namespace HotFix_Common

#pragma once
// Gives its object's renderer a material and texture loaded after the
// effect is placed: the material `MaterialName` of bundle `MaterialAbName`,
// its shader re-bound by name to the runtime's, then `TextureName` of
// bundle `TextureAbName` as its main texture. Nothing is loaded when any of
// the four names is empty; what arrives after the component is destroyed,
// and a load that fails, change nothing. Loads once per component life.
// Main thread.

#include "scene/effect/EffectLoader.h"

#include "engine/Component.h"

#include <memory>
#include <string>

namespace Engine {
class Material;
class Texture;
} // namespace Engine

namespace HotFix_Common {

class MaterialReload : public Engine::Component {
public:
    // Template fields: "MaterialAbName", "MaterialName", "TextureAbName", "TextureName".
    void deserialize(const nlohmann::json& fields) override;
    void OnMaterial(std::shared_ptr<Engine::Material> material);
    void OnTexture(std::shared_ptr<const Engine::Texture> texture);

    std::string MaterialAbName;
    std::string MaterialName;
    std::string TextureAbName;
    std::string TextureName;
    bool m_bDestroied = false;
    // Where the pieces come from (tests give their own before the first frame).
    std::shared_ptr<EffectLoader> loader = EffectLoader::Bundles();

protected:
    void start() override;
    void onDestroy() override;

private:
    std::shared_ptr<Engine::Material> m_material; // the renderer's, until the texture arrives
};

} // namespace HotFix_Common

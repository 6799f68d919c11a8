/*
 * Forwards each request to the bundle services and moves the caller's callback along with it, so
 * nothing is kept here between request and answer. Skeletons pass straight through, materials are
 * copied on arrival, and textures stay shared but reach the requester as pointers to const.
 */
#include "scene/effect/EffectLoader.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/ABManager.h"
#include "services/media/SkeletonAnimUtils.h"

namespace HotFix_Common {

namespace {

class BundleEffectLoader final : public EffectLoader {
public:
    void CreateSkeleton(const std::string& bundle, const std::string& name, SkeletonCallback callback) override
    {
        SkeletonAnimUtils::CreateSkeletonAnimationAsync(bundle, name, {}, std::move(callback));
    }
    void LoadMaterial(const std::string& bundle, const std::string& name, MaterialCallback callback) override
    {
        // A copy: the requester changes its material (shader, main texture),
        // which must not reach other users of the bundle's material.
        ABManager::getInstance()->LoadResAsync<Engine::Material>(
            bundle, name, [callback = std::move(callback)](std::shared_ptr<Engine::Material> material) {
                // A failed load still calls back, with null; the test keeps the copy from
                // dereferencing it.
                callback(material ? std::make_shared<Engine::Material>(*material) : nullptr);
            });
    }
    void LoadTexture(const std::string& bundle, const std::string& name, TextureCallback callback) override
    {
        ABManager::getInstance()->LoadResAsync<Engine::Texture>(
            bundle, name, [callback = std::move(callback)](std::shared_ptr<Engine::Texture> texture) {
                callback(std::move(texture));
            });
    }
};

} // namespace

// Has a body, unlike the other three requests, so a loader that overrides only those still gets
// skeleton data from the bundles.
void EffectLoader::LoadSkeletonData(const std::string& bundle, const std::string& name, DataCallback callback)
{
    SkeletonAnimUtils::GetSkeletonDataAssetAsync(bundle, name, {}, std::move(callback));
}

std::shared_ptr<EffectLoader> EffectLoader::Bundles()
{
    // Built on the first call and shared by all callers; it has no fields, so sharing it mixes
    // nothing up.
    static const std::shared_ptr<EffectLoader> loader = std::make_shared<BundleEffectLoader>();
    return loader;
}

} // namespace HotFix_Common

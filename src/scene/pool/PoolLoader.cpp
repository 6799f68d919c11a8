/*
 * Builds the pool's objects out of asset bundles: one path clones an object template, the other
 * makes an empty object and puts a skeletal animation on it. Both walk a chain from bundle to
 * asset to decoded data to object, where a null at one step makes the later ones null, so the
 * callback gets null and the name is logged. The callback runs before the call returns. Skeleton
 * names that failed are remembered per loader, while templates are looked up again on each
 * request.
 */
#include "scene/pool/PoolLoader.h"

#include "scene/detail/SceneLog.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/media/SkeletonAnimUtils.h"

#include <memory>
#include <set>

namespace HotFix_Common {

namespace {

// A missing piece is logged once per name: every unit of a skin asks again.
void LogMissing(const std::string& what) { LogErrorOnce("LoadPreloadRes: " + what + " not found"); }

class BundlePoolLoader final : public PoolLoader {
public:
    void Instantiate(const std::string& bundleName, const std::string& name, Callback callback) override
    {
        const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(bundleName);
        const AssetBundle::Asset* asset = bundle ? bundle->Find(name, AssetKind::ObjectTemplate) : nullptr;
        const std::shared_ptr<ObjectTemplate> made = asset ? ObjectTemplate::FromAsset(*asset) : nullptr;
        Engine::GameObject* object = made ? made->Instantiate(nullptr) : nullptr;
        if (!object)
            LogMissing("template \"" + name + "\" of bundle \"" + bundleName + "\"");
        callback(object);
    }
    bool HasTemplate(const std::string& bundleName, const std::string& name) override
    {
        const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(bundleName);
        // Only the presence of the asset is checked; nothing is decoded or created here.
        return bundle && bundle->Find(name, AssetKind::ObjectTemplate);
    }
    void CreateSkeleton(const std::string& bundleName, const std::string& name, Callback callback) override
    {
        // A skeleton that was missing once is not asked for again.
        const std::string key = bundleName + "/" + name;
        // The set is asked first, so a known failure costs no bundle access. For bundle "units"
        // and name "knight" the key is "units/knight".
        const std::shared_ptr<SkeletonDataAsset> data = m_missing.contains(key) ? nullptr : Skeleton(bundleName, name);
        if (!data) {
            // insert reports true only for a new key, so the log call is made on the first failure
            // alone, yet the callback still gets its null each time.
            if (m_missing.insert(key).second)
                LogMissing("skeleton \"" + name + "\" of bundle \"" + bundleName + "\"");
            callback(nullptr);
            return;
        }
        Engine::GameObject* object = Engine::Runtime::current()->createObject(name);
        auto* animation = object->addComponent<Engine::SkeletonAnimation>();
        animation->castShadows = false;
        animation->receiveShadows = false;
        data->applyTo(animation->player());
        callback(object);
    }

private:
    // The skeleton of a bundle with its atlas, drawn at the file scale as the
    // one-file ones are (0.01 world units a skeleton unit); none when missing.
    static std::shared_ptr<SkeletonDataAsset> Skeleton(const std::string& bundleName, const std::string& name)
    {
        const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(bundleName);
        const AssetBundle::Asset* asset =
            bundle ? bundle->Find(name + SkeletonAnimUtils::SkeletonDataSuffix, AssetKind::Text) : nullptr;
        std::shared_ptr<SkeletonDataAsset> data = asset ? SkeletonDataAsset::FromAsset(*asset) : nullptr;
        if (!data)
            return nullptr;
        // Set here because CreateSkeleton applies the data to the player right after this returns.
        data->scale = SkeletonAnimUtils::kFileScale;
        // The skeleton data names its own atlas texture, and that name is looked up in the same
        // bundle. A missing atlas is no failure: the data is returned without one set here.
        const std::string atlas = AssetBundle::AssetNameOf(data->skeletonData->atlasTexture());
        if (const AssetBundle::Asset* image = atlas.empty() ? nullptr : bundle->Find(atlas, AssetKind::Texture))
            data->atlas = AssetTraits<Engine::Texture>::FromAsset(*image);
        return data;
    }

    std::set<std::string> m_missing;
};

} // namespace

// Each call makes a separate loader with its own set of missing skeletons.
std::shared_ptr<PoolLoader> PoolLoader::Bundles() { return std::make_shared<BundlePoolLoader>(); }

} // namespace HotFix_Common

#include "scene/pool/PoolLoader.h"

#include "scene/detail/SceneLog.h"

#include "engine/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/media/SkeletonAnimUtils.h"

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
    void CreateSkeleton(const std::string& bundle, const std::string& name, Callback callback) override
    {
        // A skeleton file that was missing once is not asked for again (its
        // loader logs every miss).
        const std::string key = bundle + "/" + name;
        Engine::SkeletonAnimation* animation =
            m_missing.contains(key) ? nullptr : SkeletonAnimUtils::CreateSkeletonAnimation(bundle + "/", name);
        if (!animation)
            m_missing.insert(key);
        callback(animation ? &animation->gameObject() : nullptr);
    }

private:
    std::set<std::string> m_missing;
};

} // namespace

std::shared_ptr<PoolLoader> PoolLoader::Bundles() { return std::make_shared<BundlePoolLoader>(); }

} // namespace HotFix_Common

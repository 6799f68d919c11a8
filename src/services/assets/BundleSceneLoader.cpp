/*
 * Finds the bundle of a scene by a path made from the scene name, from the cache or through a
 * BundleFetch, and hands the parsed scene description to `done`. Each path through load calls
 * `done` once, with none on failure; for a refused name or a cached bundle that happens before
 * load returns.
 */
#include "services/assets/BundleSceneLoader.h"

#include "services/assets/AssetbundleLoader.h"
#include "services/assets/BundleFetch.h"
#include "services/util/EngineTools.h"
#include "services/util/RelativePath.h"

#include "engine/JsonText.h"

#include <memory>

namespace {

std::optional<nlohmann::json> describe(const std::shared_ptr<const AssetBundle>& bundle, const std::string& name)
{
    // A failed read arrives here as a null bundle.
    if (!bundle)
        return std::nullopt;
    const AssetBundle::Asset* asset = bundle->Find(name, AssetKind::Scene);
    if (asset == nullptr) {
        EngineTools::LogError("scene bundle " + bundle->source() + " holds no scene " + name);
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::json> description = Engine::JsonText::Parse(asset->bytes, error);
    if (!description || !description->is_object()) {
        EngineTools::LogError("scene " + name + " in " + bundle->source() + " is not a scene description" +
                              (description ? std::string() : " (" + error + ")"));
        return std::nullopt;
    }
    return description;
}

} // namespace

std::string BundleSceneLoader::ScenePath(const std::string& sceneName)
{
    return "scenes/" + sceneName + kSceneExtension;
}

void BundleSceneLoader::load(const std::string& name, Done done)
{
    // Only the path is lower-cased; describe looks the scene up inside the bundle by `name` as the
    // caller wrote it.
    const std::string key = AssetbundleLoader::ToLower(ScenePath(name));
    // Checked before the key is joined to a root folder: a name like "../../x" would give
    // "scenes/../../x.scene", which climbs out.
    if (!ServicesDetail::isContainedRelativePath(key)) {
        EngineTools::LogError("scene loader: refused scene name that leaves the data folders: " + name);
        done(std::nullopt);
        return;
    }
    if (std::shared_ptr<const AssetBundle> cached = AssetbundleLoader::CachedAssetBundle(key)) {
        done(describe(cached, name));
        return;
    }
    std::shared_ptr<ServicesDetail::BundleFetch> fetch =
        ServicesDetail::BundleFetch::Start(AssetbundleLoader::RootFor(key) + "/" + key);
    fetch->operation()->onCompleted([fetch, key, name, done = std::move(done)](Engine::AsyncOperation&) {
        // A failed read is not cached, so it does not stand in the way of a later load.
        if (fetch->bundle())
            AssetbundleLoader::CacheAssetBundle(key, fetch->bundle());
        done(describe(fetch->bundle(), name));
    });
}

#pragma once
// Named asset bundles: the manifest (which bundles exist and what each one
// depends on), three preload lists run one after the other, and asynchronous
// loads of one asset by bundle name and asset name, every dependency fetched
// (one after another) before the bundle itself. Each bundle is fetched once
// into the cache shared by all loaders (ABLoader).
//
// One component per run on its own scene object "ABManager" that survives
// scene loads (SingletonAutoComponent::getInstance); every routine runs on
// it, on the main thread.
// Fetch failures are retried a bounded number of times with a growing pause
// (DownloadConfig::settings), logged with the address, and then given up:
// nothing is cached, the loads waiting for that bundle or for a bundle that
// depends on it call back with none, and a preload list holding it ends
// failed (its failed flag set, its done flag left clear).

#include "services/assets/ABLoader.h"
#include "services/assets/AssetResult.h"
#include "services/assets/BundleManifest.h"
#include "services/assets/ObjectTemplate.h"
#include "services/util/EngineTools.h"
#include "services/util/SingletonAutoComponent.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class ABManager final : public SingletonAutoComponent<ABManager> {
public:
    // --- bundle names ----------------------------------------------------------
    static inline const std::string AniBullets = "ani/bullets";
    static inline const std::string AniSoldiers = "ani/soldiers";
    static inline const std::string BattleMap = "battle/map";
    static inline const std::string BattleMap3V3 = "battle/map-3v3";
    static inline const std::string BattleMapAdv = "battle/map";
    static inline const std::string BattleScene = "battle/scene";
    static inline const std::string BattleMapCommon = "battle/map-common";
    static inline const std::string FontsNormal = "fonts/normal";
    static inline const std::string ImagesBattle = "images/battle";
    static inline const std::string ImagesCard = "images/card";
    static inline const std::string ImagesItems = "images/items";
    static inline const std::string ImagesUi = "images/ui";
    static inline const std::string ImagesHead = "images/head";
    static inline const std::string Materials = "materials";
    static inline const std::string MusicBgm = "music/bgm";
    static inline const std::string MusicEffects = "music/effects";
    // The object-template bundles: the folder word "templates" matches the pack step.
    static inline const std::string TemplateBattle = "templates/battle";
    static inline const std::string TemplateCommon = "templates/common";
    static inline const std::string TemplateMagic = "templates/magic";
    static inline const std::string UiFirst = "ui/first";
    static inline const std::string UiMainScenes = "ui/mainscenes";
    static inline const std::string UiStart = "ui/start";
    static inline const std::string UiBattle = "ui/battle";
    static inline const std::string LocaleImages = "locale/images";
    static inline const std::string LocaleVoice = "locale/voice";

    // The manifest bundle.
    [[nodiscard]] static const std::string& MainABName() noexcept;

    // --- loading ---------------------------------------------------------------
    // Reads the manifest, fills the preload lists and then has the waiting
    // overlay built (LoadingManager::Init); start it once at start-up
    // (getInstance()->startRoutine(getInstance()->InitManifest())).
    Engine::Routine InitManifest();

    // An asset of `abName` named `resName`; object templates are instantiated
    // (T = Engine::GameObject). `callback` gets none for a missing asset and
    // when `abName` or one of its dependencies could not be fetched.
    template <class T>
    void LoadResAsync(const std::string& abName, const std::string& resName, AssetCallback<T> callback)
    {
        startRoutine(_LoadResAsync<T>(abName, resName, true, std::move(callback)));
    }
    // The same from the common template bundle.
    template <class T>
    void LoadResAsync(const std::string& resName, AssetCallback<T> callback)
    {
        LoadResAsync<T>(TemplateCommon, resName, std::move(callback));
    }
    // The template itself, not instantiated.
    void LoadTemplateAsync(const std::string& abName, const std::string& resName,
                           AssetCallback<ObjectTemplate> callback);
    // A sprite over the whole texture, pivot at the centre. Called back only
    // when `callback` is given and `parent` still exists (a requester that is
    // gone changes nothing); nothing for a missing texture.
    void LoadSpriteAsync(const std::string& abName, const std::string& resName, Engine::Handle<Engine::Object> parent,
                         AssetCallback<Engine::Sprite> callback);

    template <class T>
    Engine::Routine _LoadResAsync(std::string abName, std::string resName, bool bInstantiate,
                                  AssetCallback<T> callback);

    // Drops the cached bundle, fetches it again (locale bundles for the current
    // locale), then calls `callback` (may be empty).
    void UnloadAB(const std::string& abName, std::function<void()> callback);
    Engine::Routine _UnloadAB(std::string abName, std::function<void()> callback);

    // --- preloading ------------------------------------------------------------
    // Each list walks all its entries. When every bundle came, its done flag is
    // set (and the chain goes on); when one could not be fetched, its failed
    // flag is set instead, the chain stops there and a later call tries again
    // (a later success clears the failed flag).
    // Starts the chain start app -> main -> battle, once (again after a failure).
    void PreloadStartAppAssetbundles();
    // Starts the main list at every call.
    void PreloadMainAssetbundles();
    // Starts the battle list once (again after a failure), when it is not empty.
    void PreloadBattleAssetbundles();

    [[nodiscard]] bool IsStartAppInited() const noexcept { return bStartAppInitedSuccessed; }
    [[nodiscard]] bool isMainInitSuccessed() const noexcept { return bMainInitSuccessed; }
    [[nodiscard]] bool isBattleInitSuccessed() const noexcept { return bBattleInitSuccessed; }
    [[nodiscard]] bool isStartAppInitFailed() const noexcept { return bStartAppInitFailed; }
    [[nodiscard]] bool isMainInitFailed() const noexcept { return bMainInitFailed; }
    [[nodiscard]] bool isBattleInitFailed() const noexcept { return bBattleInitFailed; }
    // Of the fetch the running preload waits for; 0 (and empty text) without one.
    [[nodiscard]] float getPreloadProgress() const noexcept;
    [[nodiscard]] std::int64_t getPreloadDownloadBytes() const noexcept;
    [[nodiscard]] std::string getPreloadABName() const;
    [[nodiscard]] std::int64_t getDownloadSpeed() const noexcept { return lDownloadSpeed; }
    [[nodiscard]] std::int64_t getPreloadBattleBytes() const noexcept { return lPreloadBattleBytes; }
    [[nodiscard]] std::int64_t getDownloadBattleBytes() const noexcept { return lDownloadBattleBytes; }
    // Calls `callback` at once.
    void checkPreloadBattleSuccessed(const std::function<void()>& callback);
    void ClearCacheRes() noexcept {}

    // True once every attempt to read the manifest failed.
    [[nodiscard]] bool manifestFailed() const noexcept { return m_bManifestFailed; }

    // --- state -----------------------------------------------------------------
    std::optional<BundleManifest> mainManifest;
    std::vector<std::string> ListPreloadStartAppAssetbundle;
    std::vector<std::string> ListPreloadMainAssetbundle;
    std::vector<std::string> ListPreloadBattleAssetbundle;
    bool bStartPreload = false;
    bool bStartAppInitedSuccessed = false;
    bool bBattleInited = false;
    bool bMainInitSuccessed = false;
    bool bBattleInitSuccessed = false;
    // The failed state of each list: its latest run met a bundle that could not
    // be fetched (its done flag then stays clear).
    bool bStartAppInitFailed = false;
    bool bMainInitFailed = false;
    bool bBattleInitFailed = false;
    // Counters nothing updates (kept for the hot-fix side, which reads them).
    std::int64_t lTotalBytes = 0;
    float fTotalTime = 0.0f;
    std::int64_t lDownloadSpeed = 0;
    std::int64_t lPreloadBattleBytes = 0;
    std::int64_t lDownloadBattleBytes = 0;
    Engine::Handle<ABLoader::ABLoaderRequest> preloadRequest;

protected:
    // A new manager (a new run): the loaders of an earlier one are gone, and
    // so is what they cached.
    void awake() override;

private:
    enum class PreloadStage { StartApp, Main, Battle };
    Engine::Routine preloadList(PreloadStage stage);
    [[nodiscard]] std::vector<std::string>& listOf(PreloadStage stage) noexcept;
    // Waits until the loader of `abName` has its bundle (or gave up); the loader or null.
    static Engine::Routine fetch(std::string abName, std::shared_ptr<Engine::Handle<ABLoader::ABLoaderRequest>> out);
    // The fetched bundle of that loader; none when it is gone or gave up.
    [[nodiscard]] static std::shared_ptr<const AssetBundle> fetched(
        const Engine::Handle<ABLoader::ABLoaderRequest>& loader);

    int m_manifestAttempts = 0;
    bool m_bManifestFailed = false;
};

namespace ABManagerDetail {

// The result of an asset of `bundle` for a load of T.
template <class T>
typename AssetResult<T>::type resolve(const AssetBundle& bundle, const std::string& resName, bool bInstantiate)
{
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        const AssetBundle::Asset* asset = bundle.Find(resName, AssetKind::ObjectTemplate);
        if (asset == nullptr || !bInstantiate)
            return nullptr;
        std::shared_ptr<ObjectTemplate> objectTemplate = ObjectTemplate::FromAsset(*asset);
        return objectTemplate ? objectTemplate->Instantiate() : nullptr;
    } else {
        const AssetBundle::Asset* asset = bundle.Find(resName, AssetTraits<T>::kKind);
        // An instantiated template would be a scene object, never a T.
        if (asset == nullptr || (AssetTraits<T>::kKind == AssetKind::ObjectTemplate && bInstantiate))
            return nullptr;
        return AssetTraits<T>::FromAsset(*asset);
    }
}

} // namespace ABManagerDetail

template <class T>
Engine::Routine ABManager::_LoadResAsync(std::string abName, std::string resName, bool bInstantiate,
                                         AssetCallback<T> callback)
{
    while (!mainManifest) {
        if (m_bManifestFailed) {
            EngineTools::LogError("asset " + resName + " of bundle " + abName + ": the bundle manifest is missing");
            co_return;
        }
        co_await Engine::WaitForSeconds{0.5f};
    }
    // Dependencies first, one after another, then the bundle itself. A bundle
    // that could not be fetched (logged by its loader) ends the load with none:
    // the caller hears of it instead of waiting for ever.
    auto loader = std::make_shared<Engine::Handle<ABLoader::ABLoaderRequest>>();
    for (const std::string& dependency : mainManifest->GetAllDependencies(abName)) {
        Engine::Routine dependencyFetch = fetch(dependency, loader);
        co_await std::move(dependencyFetch);
        if (!fetched(*loader)) {
            EngineTools::LogError("asset " + resName + " of bundle " + abName + ": dependency " + dependency +
                                  " not loaded");
            if (callback)
                callback(typename AssetResult<T>::type{});
            co_return;
        }
    }
    Engine::Routine bundleFetch = fetch(abName, loader);
    co_await std::move(bundleFetch);
    std::shared_ptr<const AssetBundle> bundle = fetched(*loader);
    typename AssetResult<T>::type result{};
    if (bundle)
        result = ABManagerDetail::resolve<T>(*bundle, resName, bInstantiate);
    if (callback)
        callback(result);
}

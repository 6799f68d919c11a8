/*
 * Reads the bundle manifest, walks the preload lists and runs the steps behind single asset loads,
 * all as routines on one component. Fetching is left to the per-bundle loaders: a routine gets a
 * loader from LoadAB, takes a waiter from SendRequest, sleeps until it is released and then looks
 * at the loader's bundle, where null means failure. InitManifest has to run first, since it fills
 * the lists that preloading walks and sets the manifest that asset loads poll for. The preload
 * flags both report results and guard against a second start.
 */
#include "services/assets/ABManager.h"

#include "services/assets/AssetbundleLoader.h"
#include "services/assets/BundleFetch.h"
#include "services/config/DownloadConfig.h"
#include "services/detail/Requester.h"
#include "services/ui/LoadingManager.h"
#include "services/util/MainThreadQueue.h"

#include "engine/GameObject.h"

#include <algorithm>

const std::string& ABManager::MainABName() noexcept
{
    static const std::string kName = "Android";
    return kName;
}

void ABManager::awake()
{
    // The cache is static and outlives any one manager, so without this a new run would be served
    // bundles of the previous one.
    ABLoader::ABLoaderRequest::abDic.clear();
    MainThreadQueue::bindToCurrentRuntime();
}

// Each run makes one attempt; a failed one pauses and starts a fresh run of itself, which is why
// the attempt count lives in a member and not in a local.
Engine::Routine ABManager::InitManifest()
{
    if (mainManifest)
        co_return;
    const std::string address = AssetbundleLoader::GetFilePath(MainABName());
    EngineTools::Log("url: " + address);
    std::shared_ptr<ServicesDetail::BundleFetch> request = ServicesDetail::BundleFetch::Start(address);
    co_await request->operation();
    // Tested again after the wait, because two overlapping runs would otherwise both append to the
    // preload lists.
    if (mainManifest)
        co_return; // another InitManifest finished first
    if (request->responseCode() != 200) {
        EngineTools::LogError("manifest request failed: " + request->error() + " @" + address);
        const DownloadSettings& retry = DownloadConfig::settings;
        if (++m_manifestAttempts >= retry.maxAttempts) {
            EngineTools::LogError("bundle manifest not loaded after " + std::to_string(m_manifestAttempts) +
                                  " attempts; asset loads by bundle name give nothing");
            // Asset loads poll this flag while they wait for the manifest; setting it is what ends
            // them.
            m_bManifestFailed = true;
            co_return;
        }
        // The pause doubles per failure up to the maximum: after the third failed attempt it is 1
        // << 2, so four times the base delay. The cap of 20 keeps the shift within an int.
        const double delay =
            std::min(retry.retryDelaySeconds * static_cast<double>(1 << std::min(m_manifestAttempts - 1, 20)),
                     retry.retryMaxDelaySeconds);
        co_await Engine::WaitForSeconds{static_cast<float>(delay)};
        startRoutine(InitManifest());
        co_return;
    }
    mainManifest = BundleManifest::FromBundle(*request->bundle());
    // Without a manifest no dependency can be resolved: the loads waiting for
    // it end instead of waiting for ever (FromBundle has logged why).
    if (!mainManifest)
        m_bManifestFailed = true;

    // The preload lists, as the content is laid out in bundles.
    for (const std::string* name : {&FontsNormal, &ImagesUi, &UiFirst, &UiStart})
        ListPreloadStartAppAssetbundle.push_back(*name);
    for (const std::string* name :
         {&MusicEffects, &MusicBgm, &ImagesItems, &TemplateCommon, &UiMainScenes, &ImagesHead, &Materials})
        ListPreloadMainAssetbundle.push_back(*name);
    for (const std::string* name :
         {&UiBattle, &BattleMapCommon, &TemplateBattle, &TemplateMagic, &AniBullets, &AniSoldiers, &BattleMap,
          &BattleMap3V3, &BattleMapAdv, &LocaleVoice, &ImagesBattle})
        ListPreloadBattleAssetbundle.push_back(*name);
    // Also in the battle list; whichever list comes second finds the bundle in the cache and its
    // waiter is released at once.
    ListPreloadMainAssetbundle.push_back(LocaleVoice);

    EngineTools::Log("manifest init successed!");
    LoadingManager::Instance().Init();
}

// The handle is stored before the wait, so once this routine ends the caller can pass it to
// fetched(). The local waiter must live until then, as the wait condition holds only a plain
// pointer to it.
Engine::Routine ABManager::fetch(std::string abName, std::shared_ptr<Engine::Handle<ABLoader::ABLoaderRequest>> out)
{
    ABLoader::ABLoaderRequest* loader = ABLoader::LoadAB(abName);
    if (out)
        *out = Engine::Handle<ABLoader::ABLoaderRequest>(loader);
    std::shared_ptr<ABLoader::LoaderAsyncOperation> waiter = loader->SendRequest();
    co_await ABLoader::untilReleased(waiter.get());
}

std::shared_ptr<const AssetBundle> ABManager::fetched(const Engine::Handle<ABLoader::ABLoaderRequest>& loader)
{
    const ABLoader::ABLoaderRequest* request = loader.get();
    return request != nullptr ? request->LoadedBundle : nullptr;
}

void ABManager::LoadTemplateAsync(const std::string& abName, const std::string& resName,
                                  AssetCallback<ObjectTemplate> callback)
{
    startRoutine(_LoadResAsync<ObjectTemplate>(abName, resName, false, std::move(callback)));
}

void ABManager::LoadSpriteAsync(const std::string& abName, const std::string& resName,
                                Engine::Handle<Engine::Object> parent, AssetCallback<Engine::Sprite> callback)
{
    // The parent is tested when the texture arrives, not when it is requested, so a requester that
    // went away during the fetch is not called.
    startRoutine(_LoadResAsync<Engine::Texture>(
        abName, resName, false, [parent, callback = std::move(callback)](std::shared_ptr<Engine::Texture> texture) {
            if (texture && callback && ServicesDetail::requesterPresent(parent))
                callback(Engine::Sprite::Create(std::move(texture)));
        }));
}

void ABManager::UnloadAB(const std::string& abName, std::function<void()> callback)
{
    startRoutine(_UnloadAB(abName, std::move(callback)));
}

Engine::Routine ABManager::_UnloadAB(std::string abName, std::function<void()> callback)
{
    ABLoader::ABLoaderRequest* loader = ABLoader::LoadAB(abName);
    // Must precede SendRequest: with the old bundle still cached, the new waiter would be released
    // with it and nothing fetched. The callback below runs even when the new fetch fails.
    loader->RemoveAssetbundle();
    std::shared_ptr<ABLoader::LoaderAsyncOperation> waiter = loader->SendRequest();
    co_await ABLoader::untilReleased(waiter.get());
    if (callback)
        callback();
}

std::vector<std::string>& ABManager::listOf(PreloadStage stage) noexcept
{
    switch (stage) {
    case PreloadStage::StartApp:
        return ListPreloadStartAppAssetbundle;
    case PreloadStage::Main:
        return ListPreloadMainAssetbundle;
    case PreloadStage::Battle:
        break;
    }
    return ListPreloadBattleAssetbundle;
}

Engine::Routine ABManager::preloadList(PreloadStage stage)
{
    // Indexed by the enum's value, so the order must match PreloadStage.
    static constexpr const char* kListNames[] = {"start app", "main", "battle"};
    const char* listName = kListNames[static_cast<int>(stage)];
    // Every entry is tried: one missing bundle should not keep the others
    // out of the cache.
    std::vector<std::string> failed;
    // By index: the list may grow while the routine waits.
    for (std::size_t i = 0; i < listOf(stage).size(); ++i) {
        // Copied, because a list that grows during the wait may reallocate and leave a reference
        // dangling.
        const std::string name = listOf(stage)[i];
        const Engine::Handle<ABLoader::ABLoaderRequest> loader(ABLoader::LoadAB(name));
        // Lets the progress getters follow the bundle being waited for; the reset after the loop
        // brings them back to 0.
        preloadRequest = loader;
        std::shared_ptr<ABLoader::LoaderAsyncOperation> waiter = loader->SendRequest();
        co_await ABLoader::untilReleased(waiter.get());
        if (!fetched(loader))
            failed.push_back(name);
    }
    preloadRequest.reset();
    // An empty list counts as success, so the lists need to be filled before a preload starts.
    const bool ok = failed.empty();
    if (!ok) {
        std::string names;
        for (const std::string& name : failed)
            names += (names.empty() ? "" : ", ") + name;
        EngineTools::LogError(std::string("preload of the ") + listName + " list failed: " + names + " not loaded");
    }
    switch (stage) {
    case PreloadStage::StartApp:
        bStartAppInitedSuccessed = ok;
        bStartAppInitFailed = !ok;
        if (!ok) {
            bStartPreload = false; // a later call starts the chain again
            break;
        }
        startRoutine(preloadList(PreloadStage::Main));
        break;
    case PreloadStage::Main:
        // Every run rewrites both flags, so a failed rerun of the main list also clears an earlier
        // success.
        bMainInitSuccessed = ok;
        bMainInitFailed = !ok;
        if (ok)
            PreloadBattleAssetbundles();
        break;
    case PreloadStage::Battle:
        bBattleInitSuccessed = ok;
        bBattleInitFailed = !ok;
        if (!ok)
            bBattleInited = false; // a later call tries again
        break;
    }
}

void ABManager::PreloadStartAppAssetbundles()
{
    if (bStartPreload)
        return;
    // Set before the routine starts, since a failing run clears it again to allow a retry. After a
    // success it stays set and later calls do nothing.
    bStartPreload = true;
    bStartAppInitFailed = false;
    startRoutine(preloadList(PreloadStage::StartApp));
}

void ABManager::PreloadMainAssetbundles()
{
    bMainInitFailed = false;
    startRoutine(preloadList(PreloadStage::Main));
}

void ABManager::PreloadBattleAssetbundles()
{
    // The empty test returns before the flag is set, so a call made before the manifest is read
    // does not use up the one start.
    if (bBattleInited || ListPreloadBattleAssetbundle.empty())
        return;
    bBattleInited = true;
    bBattleInitFailed = false;
    startRoutine(preloadList(PreloadStage::Battle));
}

float ABManager::getPreloadProgress() const noexcept
{
    // Null when no preload is waiting or its loader is gone; both read as 0.
    const ABLoader::ABLoaderRequest* loader = preloadRequest.get();
    return loader != nullptr ? loader->getProgress() : 0.0f;
}

std::int64_t ABManager::getPreloadDownloadBytes() const noexcept
{
    const ABLoader::ABLoaderRequest* loader = preloadRequest.get();
    return loader != nullptr ? loader->getDownloadBytes() : 0;
}

std::string ABManager::getPreloadABName() const
{
    const ABLoader::ABLoaderRequest* loader = preloadRequest.get();
    return loader != nullptr ? loader->ABName : std::string();
}

void ABManager::checkPreloadBattleSuccessed(const std::function<void()>& callback)
{
    if (callback)
        callback();
}

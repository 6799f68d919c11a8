#include "services/assets/AssetbundleLoader.h"

#include "services/assets/BundleFetch.h"
#include "services/update/VersionMgr.h"
#include "services/util/EngineTools.h"
#include "services/util/RelativePath.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

bool listed(const std::string& path)
{
    const VersionMgr* mgr = VersionMgr::Instance();
    return mgr != nullptr && mgr->CheckFileIsInVersionFile(path);
}

// True (logged) when `path` could name a file outside the data folders.
bool refused(const std::string& path)
{
    if (ServicesDetail::isContainedRelativePath(path))
        return false;
    EngineTools::LogError("asset loader: refused resource path that leaves the data folders: " + path);
    return true;
}

} // namespace

std::string AssetbundleLoader::ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void AssetbundleLoader::UseRuntimePaths(const Engine::RuntimeConfig& config)
{
    if (!config.persistentDataPath.empty())
        DownloadConfig::downLoadPath = PlatformPaths::withoutTrailingSlash(config.persistentDataPath.string());
    if (!config.streamingAssetsPath.empty())
        ROOT_PATH = PlatformPaths::withoutTrailingSlash(config.streamingAssetsPath.string());
}

std::string AssetbundleLoader::GetFilePath(const std::string& path)
{
    if (refused(path))
        return {};
    if (listed(path))
        return "file://" + Download_Path() + "/" + path;
    return ROOT_PATH + "/" + path;
}

const std::string& AssetbundleLoader::RootFor(const std::string& lowerPath)
{
    return listed(lowerPath) ? Download_Path() : ROOT_PATH;
}

std::shared_ptr<const AssetBundle> AssetbundleLoader::LoadAssetBundle(const std::string& path)
{
    const std::string key = ToLower(path);
    if (refused(key))
        return nullptr;
    if (auto it = _assetbundleDic.find(key); it != _assetbundleDic.end() && it->second)
        return it->second;
    const std::string file = RootFor(key) + "/" + key;
    std::string error;
    std::shared_ptr<const AssetBundle> bundle = AssetBundle::LoadFromFile(file, error);
    // A missing file is an ordinary "none"; a damaged one is worth a line.
    std::error_code ec;
    if (!bundle && std::filesystem::exists(file, ec))
        EngineTools::LogError(error);
    _assetbundleDic[key] = bundle;
    return bundle;
}

void AssetbundleLoader::RemoveAssetBundle(const std::string& path) { _assetbundleDic.erase(path); }

void AssetbundleLoader::CacheAssetBundle(const std::string& lowerPath, std::shared_ptr<const AssetBundle> bundle)
{
    _assetbundleDic[lowerPath] = std::move(bundle);
}

std::shared_ptr<const AssetBundle> AssetbundleLoader::CachedAssetBundle(const std::string& lowerPath)
{
    auto it = _assetbundleDic.find(lowerPath);
    return it == _assetbundleDic.end() ? nullptr : it->second;
}

namespace {

// Frees the loader when the read ends, also when its routine is stopped.
struct LoadingGuard {
    bool* flag;
    ~LoadingGuard() { *flag = false; }
};

} // namespace

Engine::Routine AssetbundleLoader::LoadAssetBundleAsync(
    std::string path, std::function<void(std::shared_ptr<const AssetBundle>)> callback)
{
    while (bLoading)
        co_await Engine::nextFrame;
    bLoading = true;
    LoadingGuard guard{&bLoading};
    const std::string key = ToLower(path);
    if (refused(key)) {
        if (callback)
            callback(nullptr);
        co_return;
    }
    if (auto it = _assetbundleDic.find(key); it != _assetbundleDic.end() && it->second) {
        if (callback)
            callback(it->second);
        co_return;
    }
    std::shared_ptr<ServicesDetail::BundleFetch> fetch = ServicesDetail::BundleFetch::Start(RootFor(key) + "/" + key);
    co_await fetch->operation();
    // A damaged file is worth a line; a missing one is an ordinary "none".
    if (fetch->responseCode() == 500)
        EngineTools::LogError(fetch->error());
    _assetbundleDic[key] = fetch->bundle();
    if (callback)
        callback(fetch->bundle());
}

Engine::Routine AssetbundleLoader::LoadAsync(std::string path, std::function<void(const AssetBundle::Asset&)> callback,
                                             std::function<void(float)>)
{
    auto slot = std::make_shared<std::shared_ptr<const AssetBundle>>();
    Engine::Routine read =
        LoadAssetBundleAsync(path, [slot](std::shared_ptr<const AssetBundle> b) { *slot = std::move(b); });
    co_await std::move(read);
    if (*slot && !(*slot)->assets().empty() && callback)
        callback((*slot)->assets().front());
}

Engine::Routine AssetbundleLoader::LoadSceneAsync(std::string path, Engine::LoadSceneMode mode,
                                                  std::function<void(bool)> callback, std::function<void()> onFailed)
{
    auto slot = std::make_shared<std::shared_ptr<const AssetBundle>>();
    Engine::Routine read =
        LoadAssetBundleAsync(path, [slot](std::shared_ptr<const AssetBundle> b) { *slot = std::move(b); });
    co_await std::move(read);
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (*slot && runtime) {
        std::shared_ptr<Engine::AsyncOperation> load =
            runtime->scenes().loadSceneAsync(AssetBundle::AssetNameOf(path), mode);
        // A bundle without its scene, or with a damaged one, ends the load
        // unsuccessfully a frame later; whoever waits for the scene is told.
        if (onFailed)
            load->onCompleted([onFailed](Engine::AsyncOperation& done) {
                if (!done.succeeded())
                    onFailed();
            });
    } else {
        if (!*slot)
            EngineTools::LogError("scene bundle " + path + " is missing: scene " + AssetBundle::AssetNameOf(path) +
                                  " not loaded");
        if (onFailed)
            onFailed();
    }
    if (callback)
        callback(true);
}

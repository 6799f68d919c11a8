#pragma once
// One-file bundles and the addresses of all bundle files. A resource path
// ("Res/Json/basic_cards.json") has its own bundle file, the lower-case path
// (res/json/basic_cards.json), holding one asset named by the file name
// ("basic_cards"). The file is read from the persistent data folder when the
// local version list names the lower-case path, else from the streaming
// assets. Loaded bundles stay cached by lower-case path.
//
// Paths come from the hot-fix side and from tables too: one that is not a
// plain relative path (a ".." or empty component, absolute, a drive or a
// scheme) is refused with a log line, so no load reads outside the two folders.
//
// Main thread only.

#include "services/assets/AssetBundle.h"
#include "services/assets/AssetResult.h"
#include "services/config/DownloadConfig.h"
#include "services/config/PlatformPaths.h"
#include "services/util/EngineTools.h"

#include "engine/Fwd.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class AssetbundleLoader {
public:
    // The streaming-assets folder (the built-in files), no trailing "/".
    static inline std::string ROOT_PATH = PlatformPaths::defaultStreamingAssetsPath();
    static inline const std::string MANIFEST_SUFFIX = ".manifest";
    // The persistent data folder (DownloadConfig::downLoadPath).
    [[nodiscard]] static const std::string& Download_Path() noexcept { return DownloadConfig::downLoadPath; }
    // Takes the runtime's persistent-data and streaming-assets folders, where
    // it names them, as Download_Path and ROOT_PATH. The shell calls it once
    // at start-up.
    static void UseRuntimePaths(const Engine::RuntimeConfig& config);

    // The address of a named bundle or hot-fix file: "file://" + Download_Path
    // + "/" + path when the local version list names `path` exactly, else
    // ROOT_PATH + "/" + path. Without a VersionMgr nothing counts as listed.
    // Empty text (logged) for a refused path.
    [[nodiscard]] static std::string GetFilePath(const std::string& path);

    // The folder a one-file bundle's lower-case path is read from.
    [[nodiscard]] static const std::string& RootFor(const std::string& lowerPath);

    // The bundle of `path`, read synchronously on first use; none when the
    // file is missing, or damaged (logged). A failed read is retried at the
    // next request.
    [[nodiscard]] static std::shared_ptr<const AssetBundle> LoadAssetBundle(const std::string& path);
    // Drops the cached bundle of `path` (the cache key, already lower case);
    // assets already taken from it stay valid.
    static void RemoveAssetBundle(const std::string& path);
    // Stores a bundle read elsewhere (the asynchronous reads) under its key.
    static void CacheAssetBundle(const std::string& lowerPath, std::shared_ptr<const AssetBundle> bundle);
    [[nodiscard]] static std::shared_ptr<const AssetBundle> CachedAssetBundle(const std::string& lowerPath);

    // The asset of `path` as a T (TextAsset, Texture, ...), or none when the
    // bundle or the asset is missing or of another kind. `forceReload` reads
    // the file again first (to pick up a copy the hot update has just written).
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> LoadRes(const std::string& path, bool forceReload)
    {
        const std::string key = ToLower(path);
        if (forceReload)
            RemoveAssetBundle(key);
        std::shared_ptr<const AssetBundle> bundle = LoadAssetBundle(key);
        if (!bundle)
            return nullptr;
        const AssetBundle::Asset* asset = bundle->Find(AssetBundle::AssetNameOf(key), AssetTraits<T>::kKind);
        return asset != nullptr ? AssetTraits<T>::FromAsset(*asset) : nullptr;
    }

    // --- asynchronous loads (routines; run them on a host, main thread) --------
    // The bundle of `path` read off the main thread; such reads run one at a
    // time, in the order asked. `callback` gets the bundle or none.
    static Engine::Routine LoadAssetBundleAsync(std::string path,
                                                std::function<void(std::shared_ptr<const AssetBundle>)> callback);
    // The bundle's asset to `callback` (required) when the bundle came; no call otherwise.
    static Engine::Routine LoadAsync(std::string path, std::function<void(const AssetBundle::Asset&)> callback,
                                     std::function<void(float)> progressHandler);
    // The asset of `path` as a T. No bundle: logged, no call. A missing asset:
    // logged, `callback` (when given) gets none.
    template <class T>
    static Engine::Routine LoadResAsync(std::string path, AssetCallback<T> callback);
    // Reads the scene bundle of `path` ("scenes/<Name>.scene"), then starts
    // loading the scene named by the file name in `mode` without waiting for
    // it; `callback` (when given) gets true in every case: it reports that the
    // request was handled, not that a scene loaded. `onFailed` (when given)
    // runs when no scene will come of the request: at once (before
    // `callback`) for a missing bundle, which is logged here, and on the
    // frame the scene would have arrived for a bundle whose scene is absent or
    // damaged, which the scene loader logs.
    static Engine::Routine LoadSceneAsync(std::string path, Engine::LoadSceneMode mode,
                                          std::function<void(bool)> callback, std::function<void()> onFailed = {});

    // An asynchronous read holds the loader.
    [[nodiscard]] static bool IsLoading() noexcept { return bLoading; }

    [[nodiscard]] static std::string ToLower(std::string text);

private:
    static inline std::map<std::string, std::shared_ptr<const AssetBundle>> _assetbundleDic;
    static inline bool bLoading = false;
};

template <class T>
Engine::Routine AssetbundleLoader::LoadResAsync(std::string path, AssetCallback<T> callback)
{
    auto slot = std::make_shared<std::shared_ptr<const AssetBundle>>();
    Engine::Routine read =
        LoadAssetBundleAsync(path, [slot](std::shared_ptr<const AssetBundle> b) { *slot = std::move(b); });
    co_await std::move(read);
    if (!*slot) {
        EngineTools::LogError("LoadResAsync error: " + path + " is null");
        co_return;
    }
    const AssetBundle::Asset* asset = (*slot)->Find(AssetBundle::AssetNameOf(path), AssetTraits<T>::kKind);
    std::shared_ptr<T> result = asset != nullptr ? AssetTraits<T>::FromAsset(*asset) : nullptr;
    if (!result)
        EngineTools::LogError("LoadResAsync " + path + " is null");
    if (callback)
        callback(result);
}

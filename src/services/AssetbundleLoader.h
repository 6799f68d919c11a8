#pragma once
// One-file bundles and the addresses of all bundle files. A resource path
// ("Res/Json/basic_cards.json") has its own bundle file, the lower-case path
// (res/json/basic_cards.json), holding one asset named by the file name
// ("basic_cards"). The file is read from the persistent data folder when the
// local version list names the lower-case path, else from the streaming
// assets. Loaded bundles stay cached by lower-case path.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "services/AssetBundle.h"
#include "services/DownloadConfig.h"
#include "services/PlatformPaths.h"

class AssetbundleLoader {
public:
    // The streaming-assets folder (the built-in files), no trailing "/".
    static inline std::string ROOT_PATH = PlatformPaths::defaultStreamingAssetsPath();
    static inline const std::string MANIFEST_SUFFIX = ".manifest";
    // The persistent data folder (DownloadConfig::downLoadPath).
    [[nodiscard]] static const std::string& Download_Path() noexcept { return DownloadConfig::downLoadPath; }

    // The address of a named bundle or hot-fix file: "file://" + Download_Path
    // + "/" + path when the local version list names `path` exactly, else
    // ROOT_PATH + "/" + path. Without a VersionMgr nothing counts as listed.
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

    // The asset of `path` as a T (TextAsset, Texture2D, ...), or none when the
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
        const AssetBundle::Asset* asset = bundle->Find(AssetBundle::AssetNameOf(key), T::kKind);
        return asset != nullptr ? T::FromAsset(*asset) : nullptr;
    }

    [[nodiscard]] static std::string ToLower(std::string text);

private:
    static inline std::map<std::string, std::shared_ptr<const AssetBundle>> _assetbundleDic;
};

#pragma once
// Where the client's files live on this platform. The built-in files are the
// build's streaming-assets folder; the persistent data folder is a per-user
// folder under the XDG data home. Both can be overridden by the environment
// (CLIENT_STREAMING_ASSETS_PATH, CLIENT_PERSISTENT_DATA_PATH) or by assigning
// AssetbundleLoader::ROOT_PATH and DownloadConfig::downLoadPath at start-up
// (AssetbundleLoader::UseRuntimePaths takes them from the runtime).

#include <string>

class PlatformPaths {
public:
    // CLIENT_PERSISTENT_DATA_PATH, else $XDG_DATA_HOME/CardBattleClient, else
    // $HOME/.local/share/CardBattleClient, else ./PersistentData. No trailing "/".
    [[nodiscard]] static std::string defaultPersistentDataPath();

    // CLIENT_STREAMING_ASSETS_PATH, else the folder the build packs the bundles into.
    [[nodiscard]] static std::string defaultStreamingAssetsPath();

    // `path` without its trailing "/" (a lone "/" is kept).
    [[nodiscard]] static std::string withoutTrailingSlash(std::string path);
};

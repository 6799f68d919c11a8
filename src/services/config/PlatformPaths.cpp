#include "services/config/PlatformPaths.h"

#include <cstdlib>

#ifndef CLIENT_STREAMING_ASSETS_DIR
#define CLIENT_STREAMING_ASSETS_DIR "StreamingAssets"
#endif

namespace {

constexpr const char* kAppFolder = "CardBattleClient";

std::string fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::string PlatformPaths::defaultPersistentDataPath()
{
    if (std::string overridden = fromEnv("CLIENT_PERSISTENT_DATA_PATH"); !overridden.empty())
        return withoutTrailingSlash(std::move(overridden));
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::string xdg = fromEnv("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return withoutTrailingSlash(std::move(xdg)) + "/" + kAppFolder;
    if (std::string home = fromEnv("HOME"); !home.empty())
        return withoutTrailingSlash(std::move(home)) + "/.local/share/" + kAppFolder;
    return "PersistentData";
}

std::string PlatformPaths::defaultStreamingAssetsPath()
{
    if (std::string overridden = fromEnv("CLIENT_STREAMING_ASSETS_PATH"); !overridden.empty())
        return withoutTrailingSlash(std::move(overridden));
    return CLIENT_STREAMING_ASSETS_DIR;
}

std::string PlatformPaths::withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

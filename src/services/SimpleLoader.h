#pragma once
// The asset front of the client: synchronous loads of one-file bundles under
// "Res/", asynchronous loads by bundle and asset name (through ABManager),
// scene loading and instantiation of object templates. All paths are resource
// paths ending in a file extension. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "services/AssetbundleLoader.h"
#include "services/TextAsset.h"

class SimpleLoader {
public:
    // _Load<T>(prefix + path, forceReload).
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> Load(const std::string& path, const std::string& prefix, bool forceReload)
    {
        return _Load<T>(prefix + path, forceReload);
    }
    // AssetbundleLoader::LoadRes<T> of the lower-case path.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> _Load(const std::string& path, bool forceReload)
    {
        return AssetbundleLoader::LoadRes<T>(AssetbundleLoader::ToLower(path), forceReload);
    }

    // The text of the text asset "Res/" + path; none when it is missing.
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path, bool forceReload);
};

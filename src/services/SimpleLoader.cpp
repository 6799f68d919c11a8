/*
 * Loads text through the shared bundle cache, returning a copy of the string.
 */
#include "services/SimpleLoader.h"

std::optional<std::string> SimpleLoader::LoadText(const std::string& path, bool forceReload)
{
    std::shared_ptr<TextAsset> asset = Load<TextAsset>(path, "Res/", forceReload);
    if (!asset)
        return std::nullopt;
    return asset->text();
}

/*
 * Builds file paths under the persistent data folder, checking other folders only when
 * CheckFilePath is given one.
 */
#include "services/ResourcePathManager.h"

#include <filesystem>

#include "services/DownloadConfig.h"

ResourcePathManager& ResourcePathManager::Instance()
{
    static ResourcePathManager instance;
    return instance;
}

std::string ResourcePathManager::GetPersistentDataPath() const { return DownloadConfig::downLoadPath + "/"; }

std::string ResourcePathManager::GetStreamingAssetsPath(const std::string& filePath) const
{
    return GetPersistentDataPath() + filePath;
}

std::string ResourcePathManager::CheckFilePath(const std::string& persistentDataPath, const std::string& filePath) const
{
    // An absolute filePath replaces the folder in this join, as std::filesystem defines. The
    // fallback below is returned unchecked, so a result doesn't prove that the file exists.
    const std::string joined = (std::filesystem::path(persistentDataPath) / filePath).string();
    std::error_code ec;
    if (std::filesystem::exists(joined, ec))
        return joined;
    return GetPersistentDataPath() + filePath;
}

std::string ResourcePathManager::GetLoadPath(const std::string& path, bool isassetBundle) const
{
    // Bundles sit one folder deeper: "ui/a" becomes "AssetBundle/ui/a".
    const std::string relative = isassetBundle ? (std::filesystem::path("AssetBundle") / path).string() : path;
    return CheckFilePath(GetPersistentDataPath(), relative);
}

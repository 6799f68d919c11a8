#include "services/config/ResourcePathManager.h"

#include "services/config/DownloadConfig.h"
#include "services/util/EngineTools.h"
#include "services/util/RelativePath.h"

#include <filesystem>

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
    if (!ServicesDetail::isContainedRelativePath(filePath)) {
        EngineTools::LogError("resource path refused: it leaves the data folder: " + filePath);
        return {};
    }
    const std::string joined = (std::filesystem::path(persistentDataPath) / filePath).string();
    std::error_code ec;
    if (std::filesystem::exists(joined, ec))
        return joined;
    return GetPersistentDataPath() + filePath;
}

std::string ResourcePathManager::GetLoadPath(const std::string& path, bool isassetBundle) const
{
    const std::string relative = isassetBundle ? (std::filesystem::path("AssetBundle") / path).string() : path;
    return CheckFilePath(GetPersistentDataPath(), relative);
}

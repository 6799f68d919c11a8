#pragma once
// Paths in the persistent data folder (DownloadConfig::downLoadPath). Reached
// through the one instance `Instance`; main thread.

#include <string>

class ResourcePathManager {
public:
    [[nodiscard]] static ResourcePathManager& Instance();

    // The persistent data folder followed by "/".
    [[nodiscard]] std::string GetPersistentDataPath() const;
    // GetPersistentDataPath() + filePath: despite its name a path in the
    // persistent data folder (the settings file lives there), not among the
    // streaming assets.
    [[nodiscard]] std::string GetStreamingAssetsPath(const std::string& filePath) const;
    // persistentDataPath joined with filePath when that file exists, else
    // GetPersistentDataPath() + filePath. Empty text (logged) for a filePath
    // that is absolute or climbs out with "..".
    [[nodiscard]] std::string CheckFilePath(const std::string& persistentDataPath, const std::string& filePath) const;
    // CheckFilePath(GetPersistentDataPath(), path), with "AssetBundle/" + path
    // in place of path when isassetBundle is set.
    [[nodiscard]] std::string GetLoadPath(const std::string& path, bool isassetBundle) const;

    // The platform's customary bundle file extension; nothing reads it.
    static inline const std::string abExtension = ".bundle";
};

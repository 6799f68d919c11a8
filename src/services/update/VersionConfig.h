#pragma once
// Application and resource versions and the version-list file name. Main
// thread; the hot-fix side may overwrite app_version and res_version.

#include <string>

class VersionConfig {
public:
    // Names the local version list; replaced by the server's application
    // version when an update completes.
    static inline std::string app_version = "1.38";
    // Replaced at start by the local version list's resource version, and by
    // the server's after an update.
    static inline std::string res_version = "251204.1";
    static inline std::string VersionFileName = "VersionFile.txt";
    // MD5 digests (32 lower-case hex digits) of the manifest bundle and the
    // hot-fix assembly this build ships; the update does not consult them.
    static const std::string ManifestMd5Code;
    static const std::string HotFixMd5Code;
};

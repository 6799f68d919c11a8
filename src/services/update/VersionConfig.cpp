#include "services/update/VersionConfig.h"

// The pack step of the build computes both digests from the files it ships.
#if __has_include("services/update/BuildDigests.h")
#include "services/update/BuildDigests.h"
#endif

#ifndef CLIENT_MANIFEST_MD5
#define CLIENT_MANIFEST_MD5 ""
#endif
#ifndef CLIENT_HOTFIX_MD5
#define CLIENT_HOTFIX_MD5 ""
#endif

const std::string VersionConfig::ManifestMd5Code = CLIENT_MANIFEST_MD5;
const std::string VersionConfig::HotFixMd5Code = CLIENT_HOTFIX_MD5;

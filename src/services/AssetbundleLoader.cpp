/*
 * Resolves bundle paths to one of two folders and keeps what it reads in a map shared by the whole
 * class. LoadAssetBundle lower-cases its path, while the remove, store and lookup calls use the
 * string as given, so their callers must pass the lower-case key.
 */
#include "services/AssetbundleLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "services/EngineTools.h"
#include "services/VersionMgr.h"

namespace {

bool listed(const std::string& path)
{
    const VersionMgr* mgr = VersionMgr::Instance();
    return mgr != nullptr && mgr->CheckFileIsInVersionFile(path);
}

} // namespace

std::string AssetbundleLoader::ToLower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string AssetbundleLoader::GetFilePath(const std::string& path)
{
    if (listed(path))
        return "file://" + Download_Path() + "/" + path;
    return ROOT_PATH + "/" + path;
}

const std::string& AssetbundleLoader::RootFor(const std::string& lowerPath)
{
    return listed(lowerPath) ? Download_Path() : ROOT_PATH;
}

std::shared_ptr<const AssetBundle> AssetbundleLoader::LoadAssetBundle(const std::string& path)
{
    const std::string key = ToLower(path);
    // An entry may hold null after a failed read. Testing the pointer as well as the key is what
    // lets such a path be read again.
    if (auto it = _assetbundleDic.find(key); it != _assetbundleDic.end() && it->second)
        return it->second;
    const std::string file = RootFor(key) + "/" + key;
    std::string error;
    std::shared_ptr<const AssetBundle> bundle = AssetBundle::LoadFromFile(file, error);
    // A missing file is an ordinary "none"; a damaged one is worth a line.
    std::error_code ec;
    // The error_code overload keeps exists from throwing, so a file system error counts as not
    // found and isn't logged.
    if (!bundle && std::filesystem::exists(file, ec))
        EngineTools::LogError(error);
    _assetbundleDic[key] = bundle;
    return bundle;
}

void AssetbundleLoader::RemoveAssetBundle(const std::string& path) { _assetbundleDic.erase(path); }

void AssetbundleLoader::CacheAssetBundle(const std::string& lowerPath, std::shared_ptr<const AssetBundle> bundle)
{
    _assetbundleDic[lowerPath] = std::move(bundle);
}

std::shared_ptr<const AssetBundle> AssetbundleLoader::CachedAssetBundle(const std::string& lowerPath)
{
    auto it = _assetbundleDic.find(lowerPath);
    // Null means either no entry or an entry whose read failed.
    return it == _assetbundleDic.end() ? nullptr : it->second;
}

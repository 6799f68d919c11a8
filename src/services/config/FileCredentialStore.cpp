/*
 * Keeps each credential in a file of its own, whose path pathOf derives from the key. Reading,
 * writing and removing all check the key first; a bad key throws, while file errors are logged and
 * reported through the return value.
 */
#include "services/config/FileCredentialStore.h"

#include "services/config/DownloadConfig.h"
#include "services/util/AtomicFile.h"
#include "services/util/EngineTools.h"

#include <filesystem>
#include <stdexcept>

namespace {

// Letters, digits and '_' only, so a key cannot bring a path separator or ".." into the file path.
// An empty key is refused too.
void requireKey(const std::string& key)
{
    bool ok = !key.empty();
    for (char c : key)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok)
        throw std::invalid_argument("credential key must be letters, digits or '_': " + key);
}

} // namespace

std::string FileCredentialStore::DefaultFolder() { return DownloadConfig::downLoadPath + "/" + kDefaultFolderName; }

std::optional<std::string> FileCredentialStore::read(const std::string& key)
{
    requireKey(key);
    const std::string path = pathOf(key);
    std::error_code ec;
    // A missing file is the normal "nothing stored" case and is not logged, unlike a file that
    // exists but cannot be read.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::string value;
    if (!ServicesDetail::readWholeFile(path, value)) {
        EngineTools::LogError("credential store: cannot read " + path);
        return std::nullopt;
    }
    return value;
}

bool FileCredentialStore::write(const std::string& key, const std::string& value)
{
    requireKey(key);
    ServicesDetail::AtomicWriteOptions options;
    options.mode = 0600;
    options.exactMode = true;
    options.folderMode = 0700;
    std::string error;
    if (!ServicesDetail::writeFileAtomically(pathOf(key), value, error, options)) {
        EngineTools::LogError("credential store: " + error);
        return false;
    }
    return true;
}

bool FileCredentialStore::remove(const std::string& key)
{
    requireKey(key);
    std::error_code ec;
    // Removing a file that does not exist sets no error, so a repeated removal also returns true.
    std::filesystem::remove(pathOf(key), ec);
    if (ec) {
        EngineTools::LogError("credential store: cannot remove " + pathOf(key) + ": " + ec.message());
        return false;
    }
    return true;
}

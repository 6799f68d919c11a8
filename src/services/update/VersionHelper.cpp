/*
 * Turns version-list text into a model and back, and computes and compares MD5 digests through
 * OpenSSL. Parsing first brings each path to "/" separators, then drops entries that leave the
 * data folder or name the client's own files, so later steps work on the paths that remain. Both
 * digest functions feed a context that the local helpers start and finish, and report failure as
 * empty text.
 */
#include "services/update/VersionHelper.h"

#include "services/config/FileCredentialStore.h"
#include "services/config/XMLManage.h"
#include "services/detail/TextFields.h"
#include "services/update/JsonLocalManage.h"
#include "services/update/VersionConfig.h"
#include "services/util/EngineTools.h"
#include "services/util/RelativePath.h"

#include "lockstep/Hex.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct MdContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const noexcept { EVP_MD_CTX_free(ctx); }
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextDeleter>;

// Null when the context cannot be made or started; callers test for that before feeding it.
MdContext newMd5Context()
{
    MdContext ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        ctx.reset();
    return ctx;
}

// Ends the context: no more bytes may be added after this. OpenSSL reports the true length, 16
// bytes for MD5, which gives 32 digits.
std::string finishHex(EVP_MD_CTX* ctx)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1)
        return {};
    return LockStep::ToHex(std::span<const std::uint8_t>(digest.data(), length));
}

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

// Changes ASCII letters only, so the result does not depend on the process locale.
std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// True when `path` (contained, "/" separators) names a file of the client
// itself. Compared without regard to case: some file systems ignore it.
bool isPrivateClientPath(std::string_view path)
{
    const std::string lower = lowerCase(path);
    const std::size_t slash = lower.find('/');
    const std::string_view first = std::string_view(lower).substr(0, slash);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    const std::string_view last = std::string_view(lower).substr(lower.rfind('/') + 1);
    if (last.ends_with(".tmp"))
        return true;
    if (slash != std::string::npos)
        return first == lowerCase(FileCredentialStore::kDefaultFolderName);
    // Top level: the settings file, the records and their moved-aside or
    // temporary copies, and every local version list ("<app>-VersionFile.txt").
    return first.starts_with(lowerCase(XMLManage::kFileName)) ||
        first.starts_with(lowerCase(JsonLocalManage::kFileName)) ||
        first == lowerCase(FileCredentialStore::kDefaultFolderName) ||
        first.ends_with(lowerCase(VersionConfig::VersionFileName));
}

} // namespace

// For the lines "a\b.txt,0f,3" and "251204.1" the model gets a/b.txt with digest 0f and version 3,
// and the text after the last line feed becomes the resource version. The model is not emptied
// first, so callers pass a new one.
bool VersionHelper::ParseVersionFile(std::string_view text, VersionFileModel& model)
{
    if (text.starts_with(ServicesDetail::kByteOrderMark))
        text.remove_prefix(ServicesDetail::kByteOrderMark.size());
    std::size_t start = 0;
    for (;;) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            break;
        std::string_view line = text.substr(start, lf - start);
        start = lf + 1;
        if (line.empty())
            continue;
        std::vector<std::string_view> fields = ServicesDetail::splitCommas(line);
        if (fields.size() < 3) {
            EngineTools::LogError("Can not parse last update file with content " + std::string(line));
            return false;
        }
        std::string path(fields[0]);
        // Turned before the two checks below: isPrivateClientPath looks for "/" alone and would
        // take a folder written with a backslash for part of a top-level name.
        for (char& c : path)
            if (c == '\\')
                c = '/';
        if (!ServicesDetail::isContainedRelativePath(path)) {
            EngineTools::LogError("version list: refused path that leaves the data folder: " + path);
            continue;
        }
        if (isPrivateClientPath(path)) {
            EngineTools::LogError("version list: refused path of the client's own files: " + path);
            continue;
        }
        model.set(std::move(path), VersionFileInfo(std::string(fields[1]), std::string(fields[2])));
    }
    model.resVersion = std::string(text.substr(start));
    return true;
}

// ParseVersionFile reads the text of a parsed model back to the same model, as parsed fields hold
// neither a comma nor a line feed.
std::string VersionHelper::ConvertVersionFileToString(const VersionFileModel& model)
{
    std::string out;
    for (const auto& [path, info] : model.files()) {
        out += path;
        out += ',';
        out += info.md5();
        out += ',';
        out += info.version();
        out += '\n';
    }
    out += model.resVersion;
    return out;
}

std::string VersionHelper::GetMd5Val(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    MdContext ctx = newMd5Context();
    if (!file || !ctx) {
        EngineTools::LogError("md5: cannot read " + path);
        return {};
    }
    std::vector<unsigned char> buffer(std::size_t{1} << 16);
    for (;;) {
        // A full buffer means there may be more; a short read is the end or an error, which ferror
        // tells apart. A file of 70000 bytes is read as 65536 and then 4464.
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1)
            return {};
        if (n < buffer.size()) {
            if (std::ferror(file.get())) {
                EngineTools::LogError("md5: read error in " + path);
                return {};
            }
            break;
        }
    }
    return finishHex(ctx.get());
}

std::string VersionHelper::GetMd5OfBytes(std::string_view bytes)
{
    MdContext ctx = newMd5Context();
    if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1)
        return {};
    return finishHex(ctx.get());
}

bool VersionHelper::Md5Equals(std::string_view a, std::string_view b) noexcept
{
    // The loop indexes both texts with one counter, so the lengths must agree first.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

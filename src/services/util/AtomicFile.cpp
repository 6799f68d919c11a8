#include "services/util/AtomicFile.h"

#include "services/util/RelativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ServicesDetail {

namespace {

std::string describe(const std::string& step, const std::string& path, int err)
{
    return step + " " + path + ": " + std::strerror(err);
}

bool createParents(const std::string& path, const AtomicWriteOptions& options, std::string& error)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty())
        return true;
    std::error_code ec;
    if (!std::filesystem::is_directory(parent, ec)) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            error = "create folder " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    if (options.exactMode) {
        std::filesystem::permissions(parent, static_cast<std::filesystem::perms>(options.folderMode),
                                     std::filesystem::perm_options::replace, ec);
        if (ec) {
            error = "restrict folder " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void syncFolderOf(const std::string& path)
{
    // Makes the rename itself durable; failure only weakens durability, the
    // file is already whole, so it is not reported.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// True when the real path `inner` is `outer` or below it.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

} // namespace

bool writeFileAtomicallyInside(const std::string& root, const std::string& relativePath, std::string_view data,
                               std::string& error, const AtomicWriteOptions& options)
{
    namespace fs = std::filesystem;
    if (!isContainedRelativePath(relativePath)) {
        error = "refused " + relativePath + ": not a path inside " + root;
        return false;
    }
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) {
        error = "resolve " + root + ": " + ec.message();
        return false;
    }
    const fs::path relative(relativePath);
    fs::path folder = realRoot;
    for (const fs::path& part : relative.parent_path()) {
        fs::path next = folder / part;
        if (!fs::exists(fs::symlink_status(next, ec))) {
            if (::mkdir(next.c_str(), options.exactMode ? options.folderMode : 0755) != 0 && errno != EEXIST) {
                error = describe("create folder", next.string(), errno);
                return false;
            }
        }
        // Resolved after each step, so a link never leads a later step out.
        const fs::path real = fs::canonical(next, ec);
        if (ec || !isWithin(real, realRoot) || !fs::is_directory(real, ec)) {
            error = "refused " + root + "/" + relativePath + ": folder " + next.string() +
                (ec ? ": " + ec.message() : " lies outside " + realRoot.string());
            return false;
        }
        folder = real;
    }
    AtomicWriteOptions inside = options;
    inside.createFolders = false;
    return writeFileAtomically((folder / relative.filename()).string(), data, error, inside);
}

bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error,
                         const AtomicWriteOptions& options)
{
    if (options.createFolders && !createParents(path, options, error))
        return false;
    // One fixed temporary name per target: a crash leaves at most one stale
    // temporary file, which the next write removes first. The new one is
    // made afresh (O_EXCL, O_NOFOLLOW), so nothing already at that name, a
    // symbolic link included, is ever written through.
    const std::string temp = path + ".tmp";
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        error = describe("remove", temp, errno);
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options.mode);
    if (fd < 0) {
        error = describe("open", temp, errno);
        return false;
    }
    auto fail = [&](const std::string& step) {
        error = describe(step, temp, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (options.exactMode && ::fchmod(fd, options.mode) != 0)
        return fail("chmod");
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail("flush");
    if (::close(fd) != 0) {
        error = describe("close", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = describe("rename to " + path + " from", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

std::string moveAside(const std::string& path, std::string& error)
{
    const std::string aside = path + ".damaged";
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = describe("move aside", path, errno);
        return {};
    }
    return aside;
}

bool readWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(out.data(), size))
        return false;
    return true;
}

} // namespace ServicesDetail

/*
 * Writes a list of named byte strings as one zip archive, replacing any file at that path. Entries
 * are only registered in the loop; libzip compresses and writes them in zip_close, so success is
 * known only there.
 */
#include "BundleWriter.h"

#include <zip.h>

#include <filesystem>

namespace BundlePack {

bool writeBundle(const std::string& path, const std::vector<Entry>& entries, std::string& error)
{
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    std::filesystem::remove(path, ec);
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        error = path + ": cannot create archive (libzip error " + std::to_string(code) + ")";
        return false;
    }
    // 2024-01-01 00:00:00 UTC: a fixed stamp keeps the archive reproducible.
    constexpr time_t kStamp = 1704067200;
    for (const Entry& entry : entries) {
        // The 0 leaves the buffer with the caller and libzip does not copy it, so entries must
        // stay unchanged until zip_close has run.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index =
            source != nullptr ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The message is taken before zip_discard frees the archive. A source belongs to the
            // archive only once zip_file_add succeeds, so here it is still ours to free.
            error = path + ": cannot add " + entry.name + ": " + zip_strerror(archive);
            if (source != nullptr)
                zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kStamp, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        error = path + ": cannot write archive: " + zip_strerror(archive);
        // A failed zip_close leaves the archive open, so it still has to be released.
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace BundlePack

#pragma once
// Writes bundle files: zip archives of named entries, byte-for-byte the same
// for the same input (entries in the given order, fixed time stamps), so a
// rebuild from unchanged data gives unchanged digests and no hot update.

#include <string>
#include <utility>
#include <vector>

namespace BundlePack {

struct Entry {
    std::string name; // path inside the archive
    std::string bytes;
};

// Writes `entries` to `path`, creating its folder. False with `error` set on failure.
[[nodiscard]] bool writeBundle(const std::string& path, const std::vector<Entry>& entries, std::string& error);

} // namespace BundlePack

#pragma once
// A parsed version list: relative paths ("/" separators) with their entries in
// the order of the list's lines, and the list's resource version.

#include "services/update/VersionFileInfo.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class VersionFileModel {
public:
    using Entry = std::pair<std::string, VersionFileInfo>;

    // Adds an entry at the end, or replaces the entry of a path already listed
    // in its place (a repeated line overrides the earlier one).
    void set(std::string path, VersionFileInfo info);

    [[nodiscard]] const VersionFileInfo* find(std::string_view path) const;
    [[nodiscard]] bool contains(std::string_view path) const { return find(path) != nullptr; }
    [[nodiscard]] const std::vector<Entry>& files() const noexcept { return m_files; }
    [[nodiscard]] std::size_t size() const noexcept { return m_files.size(); }

    std::string resVersion = "0.0";

private:
    std::vector<Entry> m_files;
    std::map<std::string, std::size_t, std::less<>> m_index; // path -> position in m_files
};

#pragma once
// The key-value preference store: text values by text key, persisted to one
// JSON file. Changes are written at the end of the frame in which they were
// made (and by save() and on shutdown); every write goes to a temporary file
// that is flushed and then renamed over the old one, so a crash mid-write
// leaves the previous file whole. A file that cannot be read as the store's
// format is logged, kept beside as "<file>.corrupt", and the store starts
// empty. An empty path keeps the store in memory only. Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The value under `key`, or `fallback` when there is none.
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setString(std::string_view key, std::string_view value);
    [[nodiscard]] bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes pending changes now; false (logged) when the file cannot be written.
    bool save();
    [[nodiscard]] bool dirty() const noexcept { return m_dirty; }
    [[nodiscard]] const std::filesystem::path& file() const noexcept { return m_file; }

private:
    void load();

    std::filesystem::path m_file;
    std::map<std::string, std::string, std::less<>> m_values;
    bool m_dirty = false;
};

} // namespace Engine

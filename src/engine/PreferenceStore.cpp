/*
 * Holds text pairs in a map and mirrors them to one JSON object on disk. The constructor loads the
 * file; setters and deletes touch only memory and raise m_dirty when something changed. save()
 * writes the whole map, not just the changes, and the destructor calls it if the flag is still up.
 */
#include "engine/PreferenceStore.h"

#include "engine/JsonText.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {

namespace {

// Writes `text` to `path` through a temporary file in the same folder: write,
// flush to disk, rename (atomic on POSIX), so readers see the old or the new
// file, never a part.
bool writeAtomically(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    // The result of creating the folder is not examined: if the folder is missing, the fopen below
    // fails and supplies the error text.
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // The order matters: fwrite fills the C buffer, fflush hands it to the system, and fsync
    // forces it to disk. The chain stops at the first failure.
    const bool written =
        std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // Saved because fclose can overwrite errno. fclose stands first in the condition below so that
    // the file is closed even after a failed write.
    const int savedErrno = errno;
    if (std::fclose(f) != 0 || !written) {
        error = std::strerror(written ? errno : savedErrno);
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Copied before remove(), which reuses `ec`.
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file))
{
    if (!m_file.empty())
        load();
}

PreferenceStore::~PreferenceStore()
{
    if (m_dirty)
        save();
}

void PreferenceStore::load()
{
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return;
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string problem;
    // A failed parse becomes a discarded value, so the checks below can treat it as one more kind
    // of bad document. One wrong value rejects everything: {"a": "1", "b": 2} loads nothing, not
    // even "a".
    const nlohmann::json doc = JsonText::Parse(buffer.str(), problem).value_or(nlohmann::json::value_t::discarded);
    if (doc.is_discarded())
        problem = "not JSON (" + problem + ")";
    else if (!doc.is_object())
        problem = "not a JSON object";
    else
        for (const auto& [key, value] : doc.items())
            if (!value.is_string()) {
                problem = "value of \"" + key + "\" is not text";
                break;
            }
    if (!problem.empty()) {
        const std::filesystem::path kept = m_file.string() + ".corrupt";
        std::filesystem::rename(m_file, kept, ec);
        Log::error("PreferenceStore: " + m_file.string() + ": " + problem + "; kept as " + kept.string() +
                   ", starting empty");
        return;
    }
    // m_dirty stays false, so loading alone causes no write.
    for (const auto& [key, value] : doc.items())
        m_values.emplace(key, value.get<std::string>());
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string(fallback) : it->second;
}

void PreferenceStore::setString(std::string_view key, std::string_view value)
{
    const auto it = m_values.find(key);
    if (it != m_values.end()) {
        // Setting an equal value leaves m_dirty alone and so costs no disk write.
        if (it->second == value)
            return;
        it->second = std::string(value);
    } else {
        m_values.emplace(std::string(key), std::string(value));
    }
    m_dirty = true;
}

bool PreferenceStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PreferenceStore::deleteKey(std::string_view key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    m_values.erase(it);
    m_dirty = true;
}

void PreferenceStore::deleteAll()
{
    if (m_values.empty())
        return;
    m_values.clear();
    m_dirty = true;
}

bool PreferenceStore::save()
{
    // A memory-only store has nothing to write and reports success.
    if (m_file.empty()) {
        m_dirty = false;
        return true;
    }
    // Starts as an object so that an empty map is written as {}. A default json value would be
    // written as null, which load() rejects.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values)
        doc[key] = value;
    std::string error;
    // Cleared even on failure, so a failing disk is logged once per change, not every frame.
    m_dirty = false;
    if (!writeAtomically(m_file, doc.dump(1), error)) {
        Log::error("PreferenceStore: cannot write " + m_file.string() + ": " + error);
        return false;
    }
    return true;
}

} // namespace Engine

/*
 * Stores entries in list order and finds them by path through an index of positions, which stay
 * right because entries are never removed.
 */
#include "services/update/VersionFileModel.h"

void VersionFileModel::set(std::string path, VersionFileInfo info)
{
    if (auto it = m_index.find(path); it != m_index.end()) {
        m_files[it->second].second = std::move(info);
        return;
    }
    m_index.emplace(path, m_files.size());
    m_files.emplace_back(std::move(path), std::move(info));
}

// The pointer may dangle once set() appends another entry and the vector grows.
const VersionFileInfo* VersionFileModel::find(std::string_view path) const
{
    auto it = m_index.find(path);
    return it == m_index.end() ? nullptr : &m_files[it->second].second;
}

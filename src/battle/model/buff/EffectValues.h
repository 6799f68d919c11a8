#pragma once
// The effect values a buff holds, by effect id: a handful of entries read in
// every stat query of the carrier, so they are kept in one sorted array,
// searched from the front, rather than in a tree of separately allocated
// nodes. Iteration is in ascending id order, as the digest and the views
// read it. Value type; one thread.

#include "lockstep/Fix64.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace HotFix_Common {

class EffectValues {
public:
    using value_type = std::pair<std::int32_t, LockStep::Fix64>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    EffectValues() = default;
    // The entries of an ordered map, for buffs made with given values.
    EffectValues(const std::map<std::int32_t, LockStep::Fix64>& values) : m_entries(values.begin(), values.end()) {}

    [[nodiscard]] const_iterator begin() const noexcept { return m_entries.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return m_entries.end(); }
    [[nodiscard]] iterator begin() noexcept { return m_entries.begin(); }
    [[nodiscard]] iterator end() noexcept { return m_entries.end(); }
    [[nodiscard]] std::size_t size() const noexcept { return m_entries.size(); }
    [[nodiscard]] bool empty() const noexcept { return m_entries.empty(); }
    void reserve(std::size_t n) { m_entries.reserve(n); }

    [[nodiscard]] const_iterator find(std::int32_t id) const noexcept
    {
        const const_iterator it = LowerBound(id);
        return it != m_entries.end() && it->first == id ? it : m_entries.end();
    }
    [[nodiscard]] iterator find(std::int32_t id) noexcept
    {
        const auto it = m_entries.begin() + (LowerBound(id) - m_entries.cbegin());
        return it != m_entries.end() && it->first == id ? it : m_entries.end();
    }
    [[nodiscard]] bool contains(std::int32_t id) const noexcept { return find(id) != m_entries.end(); }
    // The value of `id`, inserted as zero when absent.
    LockStep::Fix64& operator[](std::int32_t id)
    {
        const auto it = m_entries.begin() + (LowerBound(id) - m_entries.cbegin());
        if (it != m_entries.end() && it->first == id)
            return it->second;
        return m_entries.insert(it, value_type(id, LockStep::Fix64::Zero))->second;
    }

private:
    // The first entry whose id is not below `id`: a front-to-back walk, the
    // lists being a few entries long.
    [[nodiscard]] const_iterator LowerBound(std::int32_t id) const noexcept
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [id](const value_type& e) { return e.first >= id; });
    }

    std::vector<value_type> m_entries; // ascending id
};

} // namespace HotFix_Common

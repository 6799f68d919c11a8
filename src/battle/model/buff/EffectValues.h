#pragma once
// The effect values a buff holds, by effect id: a handful of entries read in
// every stat query of the carrier, so they are kept in one sorted array,
// searched from the front, rather than in a tree of separately allocated
// nodes; up to eight entries are held inline. Iteration is in ascending id order, as the digest and the views
// read it. Value type; one thread.

#include "lockstep/Fix64.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace HotFix_Common {

class EffectValues {
public:
    using value_type = std::pair<std::int32_t, LockStep::Fix64>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    EffectValues() = default;
    // The entries of an ordered map, for buffs made with given values.
    EffectValues(const std::map<std::int32_t, LockStep::Fix64>& values)
    {
        for (const auto& [id, value] : values)
            (*this)[id] = value;
    }

    [[nodiscard]] const_iterator begin() const noexcept { return data(); }
    [[nodiscard]] const_iterator end() const noexcept { return data() + m_size; }
    [[nodiscard]] iterator begin() noexcept { return data(); }
    [[nodiscard]] iterator end() noexcept { return data() + m_size; }
    [[nodiscard]] std::size_t size() const noexcept { return m_size; }
    [[nodiscard]] bool empty() const noexcept { return m_size == 0; }
    void reserve(std::size_t n)
    {
        if (n > kInline)
            Spill(n);
    }

    [[nodiscard]] const_iterator find(std::int32_t id) const noexcept
    {
        const const_iterator it = LowerBound(id);
        return it != end() && it->first == id ? it : end();
    }
    [[nodiscard]] iterator find(std::int32_t id) noexcept
    {
        const iterator it = begin() + (LowerBound(id) - data());
        return it != end() && it->first == id ? it : end();
    }
    [[nodiscard]] bool contains(std::int32_t id) const noexcept { return find(id) != end(); }
    // The value of `id`, inserted as zero when absent.
    LockStep::Fix64& operator[](std::int32_t id)
    {
        std::size_t at = static_cast<std::size_t>(LowerBound(id) - data());
        if (at < m_size && data()[at].first == id)
            return data()[at].second;
        if (m_size == kInline && m_spill.empty())
            Spill(2 * kInline);
        if (!m_spill.empty()) {
            m_spill.insert(m_spill.begin() + static_cast<std::ptrdiff_t>(at), value_type(id, LockStep::Fix64::Zero));
        } else {
            std::move_backward(m_inline.begin() + at, m_inline.begin() + m_size, m_inline.begin() + m_size + 1);
            m_inline[at] = value_type(id, LockStep::Fix64::Zero);
        }
        ++m_size;
        return data()[at].second;
    }

private:
    // Rows carry a few effects each: that many entries live in the object
    // itself, so making a buff allocates nothing for them.
    static constexpr std::size_t kInline = 8;

    [[nodiscard]] value_type* data() noexcept { return m_spill.empty() ? m_inline.data() : m_spill.data(); }
    [[nodiscard]] const value_type* data() const noexcept { return m_spill.empty() ? m_inline.data() : m_spill.data(); }
    // Moves the entries into the heap list (once more than kInline are held).
    void Spill(std::size_t capacity)
    {
        if (!m_spill.empty())
            return m_spill.reserve(capacity);
        m_spill.reserve(capacity);
        m_spill.assign(m_inline.begin(), m_inline.begin() + m_size);
    }
    // The first entry whose id is not below `id`: a front-to-back walk, the
    // lists being a few entries long.
    [[nodiscard]] const_iterator LowerBound(std::int32_t id) const noexcept
    {
        return std::find_if(begin(), end(), [id](const value_type& e) { return e.first >= id; });
    }

    std::array<value_type, kInline> m_inline{}; // ascending id, while m_spill is empty
    std::vector<value_type> m_spill;            // ascending id, once more than kInline entries are held
    std::size_t m_size = 0;
};

} // namespace HotFix_Common

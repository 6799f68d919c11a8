#pragma once
// One effect of a skill-target node: an effect id with a Fix64 value (below 0
// harms, above 0 heals for the amount ids). Plain data, copied freely; the
// ids that the executor handles itself are listed in SkillFix.h.

#include "battle/detail/TableCell.h"

#include "lockstep/Fix64.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>

namespace HotFix_Common {

class HitEffect {
public:
    // A row [id, value] of two integers; the value becomes a whole number.
    // Throws TableCellError for a short row or a cell of the wrong kind.
    explicit HitEffect(std::string_view text);
    explicit HitEffect(detail::TableCell row);
    HitEffect(std::int32_t id, LockStep::Fix64 value) noexcept : m_id(id), m_value(value) {}

    [[nodiscard]] std::int32_t id() const noexcept { return m_id; }
    [[nodiscard]] LockStep::Fix64 value() const noexcept { return m_value; }
    void value(LockStep::Fix64 v) noexcept { m_value = v; }

    friend bool operator==(const HitEffect&, const HitEffect&) = default;

private:
    std::int32_t m_id = 0;
    LockStep::Fix64 m_value;
};

} // namespace HotFix_Common

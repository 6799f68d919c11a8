#pragma once
// The side a skill target node (or a range query) aims at, relative to the
// querying unit's team. Values of the definition tables.

#include <cstdint>

namespace HotFix_Common {

enum class TargetType : std::int32_t {
    All = 0,
    Friend = 1,
    Enemy = 2,
    Self = 3,
};

} // namespace HotFix_Common

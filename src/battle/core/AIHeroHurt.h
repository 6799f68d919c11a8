#pragma once
// One (Limit, Hurt) pair of a computer player's damage test, from a two-item
// list of the server configuration.

#include "lockstep/Fix64.h"

#include <string>
#include <vector>

namespace HotFix_Common {

class AIHeroHurt {
public:
    AIHeroHurt(LockStep::Fix64 limit, LockStep::Fix64 hurt) noexcept : Limit(limit), Hurt(hurt) {}
    // From the text forms of the items: both decimal integers, taken as whole
    // numbers. Throws std::runtime_error for fewer than two items or a text that
    // does not parse.
    explicit AIHeroHurt(const std::vector<std::string>& data);

    LockStep::Fix64 Limit;
    LockStep::Fix64 Hurt;
};

} // namespace HotFix_Common

/*
 * Turns the two text items into whole fixed-point numbers, throwing on bad input instead of
 * falling back to a default.
 */
#include "battle/core/AIHeroHurt.h"

#include "battle/detail/TextNumbers.h"

#include <stdexcept>

namespace HotFix_Common {

namespace {

LockStep::Fix64 wholeNumber(const std::string& text)
{
    const auto value = detail::ParseDecimalInt(text);
    if (!value)
        throw std::runtime_error("AIHeroHurt: \"" + text + "\" is no decimal integer");
    return LockStep::Fix64(*value);
}

} // namespace

// Limit is declared before Hurt, so its size check runs before data[1] is read.
AIHeroHurt::AIHeroHurt(const std::vector<std::string>& data)
    : Limit(data.size() >= 2 ? wholeNumber(data[0]) : throw std::runtime_error("AIHeroHurt: fewer than two items")),
      Hurt(wholeNumber(data[1]))
{}

} // namespace HotFix_Common

/*
 * Turns one step of the shared random stream into a value between two bounds. Each overload tests
 * its bounds before stepping, so a rejected range leaves later draws unshifted.
 */
#include "lockstep/SRandom.h"

#include "lockstep/FixedPointException.h"

#include <string>

namespace LockStep {

namespace {

// Takes the bounds as text so that integer and Fix64 ranges share one message.
[[noreturn]] void ThrowMinAboveMax(const std::string& min, const std::string& max)
{
    throw FixedPointException(FixedPointError::ArgumentOutOfRange, "'" + min + "' cannot be greater than " + max + ".",
                              "minValue");
}

} // namespace

std::uint32_t SRandom::Range(std::uint32_t min, std::uint32_t max)
{
    if (max < min) {
        ThrowMinAboveMax(std::to_string(min), std::to_string(max));
    }
    return min + Next(static_cast<std::uint32_t>(max - min));
}

std::int32_t SRandom::Range(std::int32_t min, std::int32_t max)
{
    if (max < min) {
        ThrowMinAboveMax(std::to_string(min), std::to_string(max));
    }
    // Subtracted unsigned because a wide range overflows signed: -2000000000 to 2000000000 wraps
    // to -294967296, so results stop at -1705032705.
    const auto width = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(Next(width)));
}

Fix64 SRandom::Range(Fix64 min, Fix64 max)
{
    if (max < min) {
        ThrowMinAboveMax(min.ToString(), max.ToString());
    }
    const std::uint64_t width = static_cast<std::uint64_t>(max.RawValue()) - static_cast<std::uint64_t>(min.RawValue());
    // A width of exactly 2^32 raw becomes zero here, and the whole draw then covers it.
    const std::uint32_t draw = Next(static_cast<std::uint32_t>(width));
    return Fix64::FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(min.RawValue()) + draw));
}

} // namespace LockStep

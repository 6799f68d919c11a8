#pragma once
// The arctangent chain as Fix64 computes it with every root taken by the
// fixed steps (Fix64::SqrtBySteps): the baseline that Fix64::Atan2's bits
// are checked against and timed beside. A copy of Fix64::Asin, Atan and
// Atan2 with only the root changed.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace FixStepped {

using LockStep::Fix64;

inline constexpr std::int64_t kHalfPiRaw = 6434;
inline constexpr std::uint64_t kAtanRatioLimit = 3037000499;

inline Fix64 Asin(Fix64 F)
{
    const auto u = static_cast<std::uint64_t>(F.RawValue());
    const std::uint64_t magnitude = F.RawValue() < 0 ? 0 - u : u;
    const auto x = static_cast<std::int64_t>(magnitude);
    const std::int64_t p = 6433 + ((x * 346) >> 12) + ((x * 35) >> 12) - ((x * 877) >> 12) - ((x * 146) >> 12);
    const Fix64 s = Fix64::SqrtBySteps(Fix64::One - Fix64::FromRaw(x));
    const std::int64_t r = kHalfPiRaw - ((s.RawValue() * p) >> 12);
    return Fix64::FromRaw(F.RawValue() < 0 ? -r : r);
}

inline Fix64 Atan(Fix64 F)
{
    const auto u = static_cast<std::uint64_t>(F.RawValue());
    if ((F.RawValue() < 0 ? 0 - u : u) > kAtanRatioLimit)
        return Fix64::FromRaw(F.RawValue() < 0 ? -kHalfPiRaw : kHalfPiRaw);
    return Asin(F / Fix64::SqrtBySteps(Fix64::One + F * F));
}

inline Fix64 Atan2(Fix64 F1, Fix64 F2)
{
    if (F2.RawValue() == 0) {
        if (F1.RawValue() == 0)
            return Fix64::Zero;
        return Fix64::FromRaw(F1.RawValue() > 0 ? kHalfPiRaw : -kHalfPiRaw);
    }
    const Fix64 ratio = F1 / F2;
    const auto u = static_cast<std::uint64_t>(ratio.RawValue());
    if ((ratio.RawValue() < 0 ? 0 - u : u) > kAtanRatioLimit)
        return Fix64::FromRaw(F1.RawValue() > 0 ? kHalfPiRaw : -kHalfPiRaw);
    if (F2.RawValue() > 0)
        return Atan(ratio);
    const Fix64 t = Atan(Fix64::Abs(ratio));
    const Fix64 r = Fix64::PI - t;
    return F1.RawValue() < 0 ? -r : r;
}

} // namespace FixStepped

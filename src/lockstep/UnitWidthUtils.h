#pragma once
// UnitWidthUtils: polar coordinates in the ground plane and the width factor
// of a unit's footprint by direction. A unit's width counts in full along the
// ground x axis and less toward z; range checks, area tests and unit
// separation subtract width x WidthScale from the centre distance. Pure
// functions, no state.

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"

#include <cstdint>

class UnitWidthUtils {
public:
    UnitWidthUtils() = delete;

    // From origin to point, y ignored: x = distance, y = angle in degrees from
    // the +x axis toward +z, 0 up to (not including) 360. It inherits the
    // coarse steps of Fix64::Atan2: to (1, 0, 0) the angle is raw 57, not 0.
    // Equal points give (0, 0).
    [[nodiscard]] static constexpr LockStep::FixVector2 PolarCoordinate(LockStep::FixVector3 origin,
                                                                        LockStep::FixVector3 point)
    {
        const LockStep::Fix64 dx = point.x - origin.x;
        const LockStep::Fix64 dz = point.z - origin.z;
        return {PolarDistance(dx, dz), PolarAngle(dx, dz)};
    }

    // The two halves of PolarCoordinate for the offset (dx, dz) = point -
    // origin, for callers that can decide on the distance alone.
    [[nodiscard]] static constexpr LockStep::Fix64 PolarDistance(LockStep::Fix64 dx, LockStep::Fix64 dz)
    {
        return LockStep::Fix64::Sqrt(dx * dx + dz * dz);
    }
    [[nodiscard]] static constexpr LockStep::Fix64 PolarAngle(LockStep::Fix64 dx, LockStep::Fix64 dz)
    {
        using LockStep::Fix64;
        // 180 / PI: raw 234682.
        const Fix64 f = Fix64(180) / Fix64::PI;
        Fix64 angle = f * Fix64::Atan2(dz, dx);
        if (angle < Fix64::Zero) {
            angle = angle + 360;
        }
        return angle;
    }

    // An upper bound of width x WidthScale(p, any kind) for every angle
    // PolarCoordinate gives (the factor lies in (0, 1]): the width when
    // positive, else zero. Widths beyond 2^30 raw either way get no bound
    // (the product could wrap): then the largest value.
    [[nodiscard]] static constexpr LockStep::Fix64 ScaledWidthBound(LockStep::Fix64 width) noexcept
    {
        using LockStep::Fix64;
        constexpr std::int64_t kLimit = std::int64_t{1} << 30;
        if (width.RawValue() > kLimit || width.RawValue() < -kLimit)
            return Fix64::MaxValue;
        return width > Fix64::Zero ? width : Fix64::Zero;
    }

    // The footprint factor toward polar angle p.y: One for buildings and
    // arsenal towers, else One - angle x 0.008 with the angle folded onto the
    // first quadrant: 1 along x, 0.296875 (raw 1216) along z.
    [[nodiscard]] static constexpr LockStep::Fix64 WidthScale(LockStep::FixVector2 p, CardType cardType) noexcept
    {
        using LockStep::Fix64;
        if (cardType == CardType::Building || cardType == CardType::ArsenalTower) {
            return Fix64::One;
        }
        const Fix64 a = p.y < 90 ? p.y : (p.y < 180 ? Fix64(180) - p.y : (p.y < 270 ? p.y - 180 : Fix64(360) - p.y));
        // The single float 0.008 converted by the truncating rule: raw 32.
        constexpr Fix64 kWidthSlope = Fix64::FromRaw(32);
        return Fix64::One - a * kWidthSlope;
    }

    // Polar coordinates for the eight principal directions only (axes and
    // diagonals); any other direction, and equal points, give
    // (0, Fix64::NegativeInfinity).
    [[nodiscard]] static constexpr LockStep::FixVector2 SpolarCoordinate(LockStep::FixVector3 origin,
                                                                         LockStep::FixVector3 point)
    {
        using LockStep::Fix64;
        using LockStep::FixVector2;
        const Fix64 dx = point.x - origin.x;
        const Fix64 dz = point.z - origin.z;
        if (dx == Fix64::Zero && dz == Fix64::Zero) {
            return {Fix64::Zero, Fix64::NegativeInfinity};
        }
        if (dz == Fix64::Zero) {
            return {Fix64::Abs(dx), dx > Fix64::Zero ? 0 : 180};
        }
        if (dx == Fix64::Zero) {
            return {Fix64::Abs(dz), dz > Fix64::Zero ? 90 : 270};
        }
        if (Fix64::Abs(dx) == Fix64::Abs(dz)) {
            const Fix64 distance = Fix64::Sqrt(dx * dx + dz * dz);
            if (dx > Fix64::Zero) {
                return {distance, dz > Fix64::Zero ? 45 : 315};
            }
            return {distance, dz > Fix64::Zero ? 135 : 225};
        }
        return {Fix64::Zero, Fix64::NegativeInfinity};
    }
};

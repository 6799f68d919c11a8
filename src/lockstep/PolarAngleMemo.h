#pragma once
// A direct-mapped memo of UnitWidthUtils::PolarAngle by offset. The
// separation pass and the rim tests ask for the angles of the same offsets
// frame after frame (units standing next to each other); each answer is
// PolarAngle's own, so the memo changes no result. Owned by whoever owns the
// units (the team manager); one thread.

#include "lockstep/Fix64.h"
#include "lockstep/UnitWidthUtils.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace LockStep {

class PolarAngleMemo {
public:
    [[nodiscard]] Fix64 Angle(Fix64 dx, Fix64 dz) noexcept
    {
        const auto x = static_cast<std::uint64_t>(dx.RawValue());
        const auto z = static_cast<std::uint64_t>(dz.RawValue());
        Slot& slot = m_slots[static_cast<std::size_t>(((x * 0x9E3779B97F4A7C15ULL) ^ z) >> 7) % kSlots];
        if (slot.dx != dx || slot.dz != dz)
            slot = Slot{dx, dz, UnitWidthUtils::PolarAngle(dx, dz)};
        return slot.angle;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    // A fresh slot holds the zero offset, whose angle is 0.
    struct Slot {
        Fix64 dx;
        Fix64 dz;
        Fix64 angle;
    };
    std::array<Slot, kSlots> m_slots{};
};

} // namespace LockStep

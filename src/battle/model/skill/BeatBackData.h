#pragma once
// A knock-back in progress on a unit: the direction it slides and its speed,
// which the unit halves every logic frame until it is below 0.1.

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

namespace HotFix_Common {

class BeatBackData {
public:
    BeatBackData(LockStep::FixVector3 direction, LockStep::Fix64 speed) noexcept
        : m_direction(direction), m_speed(speed)
    {}

    [[nodiscard]] LockStep::FixVector3 Direction() const noexcept { return m_direction; }
    [[nodiscard]] LockStep::Fix64 Speed() const noexcept { return m_speed; }
    void Speed(LockStep::Fix64 speed) noexcept { m_speed = speed; }

private:
    LockStep::FixVector3 m_direction;
    LockStep::Fix64 m_speed; // world units per second
};

} // namespace HotFix_Common

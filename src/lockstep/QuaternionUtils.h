#pragma once
// QuaternionUtils: the 361 ready-made rotations about the up axis by whole
// degrees, so turning a direction needs no sine, cosine or square root and
// every client turns it to the same bits. Static, read-only after start-up.

#include "lockstep/Fix64.h"
#include "lockstep/FixQuaternion.h"

#include <array>
#include <cstdint>

class QuaternionUtils {
public:
    QuaternionUtils() = delete;

    // The rotation by the angle's magnitude rounded up to a whole degree
    // (0.3 gives 1), turning the other way for an angle of zero or below
    // (y negated). A positive angle turns forward (0, 0, 1) toward right.
    // Throws LockStep::FixedPointException (IndexOutOfRange) when the rounded
    // magnitude exceeds 360.
    [[nodiscard]] static LockStep::FixQuaternion AngleAxisByUp(LockStep::Fix64 angle);

    // Entry k (0..360) holds x, y, z, w raw of the rotation by k degrees:
    // y = 4096 sin(k/2 deg), w = 4096 cos(k/2 deg) truncated toward zero in
    // double precision, but for six entries (60, 69, 120, 240, 249, 300) that
    // every client ships rounded the other way. Data: never recomputed.
    static const std::array<std::int64_t, 1444> m_list;
};

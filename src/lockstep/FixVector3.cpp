#include "lockstep/FixVector3.h"

namespace LockStep {

std::string FixVector3::ToString() const { return "x:" + x.ToString() + " y:" + y.ToString() + " z:" + z.ToString(); }

std::optional<std::array<FixVector3, 2>> FixVector3::CrossPointOf2Circles(FixVector3 c1, Fix64 r1, FixVector3 c2,
                                                                          Fix64 r2)
{
    const Fix64 dx = c2.x - c1.x;
    const Fix64 dz = c2.z - c1.z;
    const Fix64 d2 = dz * dz + dx * dx;
    const Fix64 d = Fix64::Sqrt(d2);
    if (d > r1 + r2 || d < Fix64::Abs(r1 - r2)) {
        return std::nullopt;
    }
    // Circles on one centre share every point or none: there is no pair of
    // crossings and no direction between the centres to take them from.
    if (d2 == Fix64::Zero) {
        return std::nullopt;
    }
    const Fix64 a = Fix64::Atan2(dz, dx);
    // Cosine of the angle at c1 between the centre line and an intersection; a
    // zero divisor gives zero.
    Fix64 c = (r1 * r1 - r2 * r2 + d2) / ((Fix64(2) * r1) * d);
    // Circles that only just touch can round the cosine past one, which Acos
    // rejects; the touching point is the right answer there.
    c = Fix64::Clamp(c, -Fix64::One, Fix64::One);
    const Fix64 b = Fix64::Acos(c);
    return std::array<FixVector3, 2>{
        FixVector3(c1.x + r1 * Fix64::Cos(a + b), Fix64::Zero, c1.z + r1 * Fix64::Sin(a + b)),
        FixVector3(c1.x + r1 * Fix64::Cos(a - b), Fix64::Zero, c1.z + r1 * Fix64::Sin(a - b)),
    };
}

} // namespace LockStep

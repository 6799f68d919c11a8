/*
 * Pins the fixed-point quaternion arithmetic to exact raw results, with 4096 standing for one. The
 * half-angle table is first compared with double-precision sine and cosine, then AngleAxisByUp is
 * checked against known entries, and the quaternions it returns feed the rotation, product, Lerp
 * and Slerp tests. Expected values include the rounding losses, so a rewrite that is equal on
 * paper but multiplies or scales in another order can fail here. No test changes shared data, so
 * they can run in any order.
 */
#include "TestSupport.h"

#include "lockstep/FixQuaternion.h"
#include "lockstep/QuaternionUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace LockStep {
namespace {

// Components are raw, so Q(0, 0, 0, 4096) is the identity and a component of 1 means 1/4096.
FixQuaternion Q(std::int64_t x, std::int64_t y, std::int64_t z, std::int64_t w) { return {R(x), R(y), R(z), R(w)}; }

FixVector3 V(std::int64_t x, std::int64_t y, std::int64_t z) { return {R(x), R(y), R(z)}; }

// A plain float type for the engine conversions, which accept a caller's own struct. The tests
// brace-initialise it by position, so the member order has to stay x, y, z, w.
struct EngineQuaternion {
    float x;
    float y;
    float z;
    float w;
};

TEST(QuaternionUtilsTest, ShippedTableIsTheDerivedOne)
{
    // y = 4096 sin(k/2 deg) and w = 4096 cos(k/2 deg) in double precision,
    // truncated toward zero, but for six entries shipped rounded the other way.
    const std::map<int, std::pair<std::int64_t, std::int64_t>> shippedOtherwise = {
        {60, {2048, 3547}},   {69, {2320, 3375}},   {120, {3547, 2047}},
        {240, {3547, -2048}}, {249, {3375, -2320}}, {300, {2048, -3547}},
    };
    const double pi = 3.14159265358979323846;
    // Has to stop the test on failure: the loop reads up to index 360 * 4 + 3 = 1443 without a
    // further bounds check.
    ASSERT_EQ(QuaternionUtils::m_list.size(), 361u * 4);
    int differing = 0;
    for (int k = 0; k <= 360; ++k) {
        SCOPED_TRACE(k);
        const double half = k / 2.0 * pi / 180.0;
        // For k = 60 the double sine falls just under 0.5, so the cast yields 2047 where the table
        // holds 2048. For k = 120 the cosine lands just above 0.5 and yields 2048 against 2047.
        auto y = static_cast<std::int64_t>(4096.0 * std::sin(half));
        auto w = static_cast<std::int64_t>(4096.0 * std::cos(half));
        if (const auto it = shippedOtherwise.find(k); it != shippedOtherwise.end()) {
            // Keeps the exception list minimal: an entry that the derivation already reproduces is
            // rejected, and the count after the loop proves that all six keys were visited.
            EXPECT_TRUE(y != it->second.first || w != it->second.second) << "listed but not different";
            y = it->second.first;
            w = it->second.second;
            ++differing;
        }
        const auto base = static_cast<std::size_t>(k) * 4;
        EXPECT_EQ(QuaternionUtils::m_list[base], 0);
        EXPECT_EQ(QuaternionUtils::m_list[base + 1], y);
        EXPECT_EQ(QuaternionUtils::m_list[base + 2], 0);
        EXPECT_EQ(QuaternionUtils::m_list[base + 3], w);
        // Half angles run from 0 to 180 degrees, so the table's y is never negative. The sign for
        // a negative angle is applied by AngleAxisByUp, which gives y = -2896 for -90.
        EXPECT_GE(QuaternionUtils::m_list[base + 1], 0);
    }
    EXPECT_EQ(differing, 6);
}

TEST(QuaternionUtilsTest, AngleAxisByUp)
{
    struct Case {
        const char* name;
        Fix64 angle;
        FixQuaternion expected;
    };
    const std::vector<Case> cases = {
        {"0 (y negated zero)", Fix64::Zero, Q(0, 0, 0, 4096)},
        {"1", Fix64::One, Q(0, 35, 0, 4095)},
        {"0.3 rounds up to 1", Fix64(0.3f), Q(0, 35, 0, 4095)},
        {"-0.3 turns the other way", Fix64(-0.3f), Q(0, -35, 0, 4095)},
        {"45", Fix64(45), Q(0, 1567, 0, 3784)},
        {"90", Fix64(90), Q(0, 2896, 0, 2896)},
        {"-90", Fix64(-90), Q(0, -2896, 0, 2896)},
        {"180", Fix64(180), Q(0, 4096, 0, 0)},
        {"181", Fix64(181), Q(0, 4095, 0, -35)},
        {"270", Fix64(270), Q(0, 2896, 0, -2896)},
        {"360", Fix64(360), Q(0, 0, 0, -4096)},
        {"-360", Fix64(-360), Q(0, 0, 0, -4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuaternionUtils::AngleAxisByUp(c.angle), c.expected);
    }
    // The range is inclusive at 360 degrees. One raw step more, 360 * 4096 + 1, already rounds up
    // to entry 361, and the last entry is 360.
    for (const Fix64 bad :
         {Fix64(361), R(360 * 4096 + 1), Fix64(-361), Fix64::MaxValue, R(std::numeric_limits<std::int64_t>::min())}) {
        SCOPED_TRACE(bad.ToString());
        ExpectFailure([bad] { (void)QuaternionUtils::AngleAxisByUp(bad); }, FixedPointError::IndexOutOfRange,
                      "Index was outside the bounds of the array.");
    }
}

TEST(FixQuaternionTest, RotatingAVector)
{
    struct Case {
        const char* name;
        FixVector3 actual;
        FixVector3 expected;
    };
    // At 90 degrees y and w are both 2896, so x = 2 * 2896 * 2896 / 4096 = 4095.1 is cut to 4095
    // and z = 4096 - 4095 = 1. At -90 the x product is -4095.1 and rounds down to -4096, so
    // opposite turns are not exact mirror images.
    const std::vector<Case> cases = {
        {"forward by 90 turns toward right", QuaternionUtils::AngleAxisByUp(Fix64(90)) * FixVector3::forward,
         V(4095, 0, 1)},
        {"forward by -90", QuaternionUtils::AngleAxisByUp(Fix64(-90)) * FixVector3::forward, V(-4096, 0, 1)},
        {"forward by 180", QuaternionUtils::AngleAxisByUp(Fix64(180)) * FixVector3::forward, V(0, 0, -4096)},
        {"right by entry 0", QuaternionUtils::AngleAxisByUp(Fix64::Zero) * FixVector3::right, FixVector3::right},
        {"right by entry 360", QuaternionUtils::AngleAxisByUp(Fix64(360)) * FixVector3::right, FixVector3::right},
        {"identity", FixQuaternion::identity() * FixVector3(3, -4, 5), FixVector3(3, -4, 5)},
        {"up stays up", QuaternionUtils::AngleAxisByUp(Fix64(37)) * FixVector3::up, FixVector3::up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FixQuaternionTest, ProductDotMagnitudeDivision)
{
    // Squaring (0, 1567, 0, 3784) gives y = 1447 + 1447 = 2894, each 3784 * 1567 / 4096 being cut
    // before the sum, and w = 3495 - 599 = 2896.
    const FixQuaternion r45 = QuaternionUtils::AngleAxisByUp(Fix64(45));
    // Each product truncates: not quite entry 90 (0, 2896, 0, 2896).
    EXPECT_EQ(r45 * r45, Q(0, 2894, 0, 2896));
    EXPECT_EQ(FixQuaternion::identity() * r45, r45);
    EXPECT_EQ(Q(4096, 0, 0, 0) * Q(0, 4096, 0, 0), Q(0, 0, 4096, 0)); // i x j = k
    EXPECT_EQ(FixQuaternion::Dot(r45, r45), R(1567 * 1567 / 4096 + 3784 * 3784 / 4096));
    EXPECT_EQ(FixQuaternion::SqrMagnitude(Q(4096, 4096, 0, 0)), Fix64::Two);
    EXPECT_EQ(FixQuaternion::Magnitude(Q(0, 0, 4096 * 3, 4096 * 4)), Fix64(5));
    EXPECT_EQ(Q(4096, 8192, 0, -4096) / Fix64::Two, Q(2048, 4096, 0, -2048));
    EXPECT_EQ(Q(4096, 8192, 0, -4096) / Fix64::Zero, Q(0, 0, 0, 0));
    EXPECT_EQ(FixQuaternion::Normalize(Q(0, 0, 4096 * 3, 4096 * 4)), Q(0, 0, 2457, 3276));
    EXPECT_EQ(FixQuaternion::Normalize(Q(0, 0, 0, 0)), Q(0, 0, 0, 0));
}

TEST(FixQuaternionTest, ConstructionAndSet)
{
    // Floats are cut toward zero on either side: 0.1 * 4096 = 409.6 becomes 409 and -0.1 becomes
    // -409.
    EXPECT_EQ(FixQuaternion(0.1f, -0.1f, 0.008f, 1.0f), Q(409, -409, 32, 4096));
    EXPECT_EQ(FixQuaternion(EngineQuaternion{0.5f, 0.0f, -0.5f, 1.0f}), Q(2048, 0, -2048, 4096));
    const EngineQuaternion e = Q(2048, 1, 0, -4096).ToQuaternion<EngineQuaternion>();
    EXPECT_EQ(e.x, 0.5f);
    EXPECT_EQ(e.y, 0.000244140625f);
    EXPECT_EQ(e.w, -1.0f);
    FixQuaternion q;
    q.Set(R(1), R(2), R(3), R(4));
    EXPECT_EQ(q, Q(1, 2, 3, 4));
    q.Set(FixQuaternion::identity());
    EXPECT_EQ(q, Q(0, 0, 0, 4096));
}

TEST(FixQuaternionTest, LerpAndSlerp)
{
    const FixQuaternion id = FixQuaternion::identity();
    // Its dot with the identity is raw 2896, about 0.71, so the final check takes the spherical
    // branch. There y is 2896 * 1197 / 4096 = 846, then 846 * 6374 / 4096 = 1316, and w is (1197 +
    // 846) * 6374 / 4096 = 3179. Scaling both Sin terms by k before the sum would give w = 3178.
    const FixQuaternion r90 = QuaternionUtils::AngleAxisByUp(Fix64(90));
    // Zero magnitude stays the zero quaternion.
    EXPECT_EQ(FixQuaternion::Lerp(Q(0, 0, 0, 0), Q(0, 0, 0, 0), Fix64::ZeroPointFive), Q(0, 0, 0, 0));
    EXPECT_EQ(FixQuaternion::Lerp(id, id, Fix64::ZeroPointFive), id);
    // A negative dot interpolates toward the negated rotation: the same way round.
    EXPECT_EQ(FixQuaternion::Lerp(id, Q(0, 0, 0, -4096), Fix64::ZeroPointFive), id);

    // The plain midpoint is y = 1448, w = 3496; normalising stretches it to about the 45 degree
    // entry (1567, 3784). A few raw steps are allowed for the rounded length and reciprocal.
    const FixQuaternion half = FixQuaternion::Lerp(id, r90, Fix64::ZeroPointFive);
    EXPECT_EQ(half.x, Fix64::Zero);
    EXPECT_LT(Fix64::Abs(half.y - R(1567)), R(8));
    EXPECT_LT(Fix64::Abs(half.w - R(3784)), R(8));

    // Dot 0.95 or more: Slerp is Lerp (with q2 negated for a negative dot).
    const FixQuaternion r10 = QuaternionUtils::AngleAxisByUp(Fix64(10));
    EXPECT_EQ(FixQuaternion::Slerp(id, r10, Fix64::ZeroPointFive), FixQuaternion::Lerp(id, r10, Fix64::ZeroPointFive));
    // Negating all components keeps the rotation but makes the dot negative, so Slerp has to flip
    // it back to match the result for r10.
    const FixQuaternion negR10 = Q(0, -r10.y.RawValue(), 0, -r10.w.RawValue());
    EXPECT_EQ(FixQuaternion::Slerp(id, negR10, Fix64::ZeroPointFive),
              FixQuaternion::Lerp(id, r10, Fix64::ZeroPointFive));

    // Below 0.95 the spherical form with the table sine: theta = Acos(raw 2896)
    // = raw 3235, k = 1 / Sin(theta) = raw 6374, both Sin terms raw 1197. The
    // coarse sine leaves it well short of unit length, as on every client.
    EXPECT_EQ(FixQuaternion::Slerp(id, r90, Fix64::ZeroPointFive), Q(0, 1316, 0, 3179));
}

} // namespace
} // namespace LockStep

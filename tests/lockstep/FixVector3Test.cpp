/*
 * Fixes the raw results of the ground-plane and 3D vector arithmetic, from construction and
 * operators up to circle crossings and distance limits. Small cases go through a shared table
 * checker, while the two distance-limit tests draw seeded random pairs and use Distance as their
 * reference. Many expected values depend on products being cut to whole raw steps before they are
 * added. Several helpers read only x and z, so heights in their inputs are there to prove that
 * they are ignored.
 */
#include "TestSupport.h"

#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace LockStep {
namespace {

// Takes raw values, whereas FixVector3(1, -2, 3) takes whole units and equals V(4096, -8192,
// 12288). Mixing the two forms up changes a value by a factor of 4096.
FixVector3 V(std::int64_t x, std::int64_t y, std::int64_t z) { return {R(x), R(y), R(z)}; }

// One row of a table test; the name is what identifies the row in a failure message.
struct VectorCase {
    const char* name;
    FixVector3 actual;
    FixVector3 expected;
};

// The actual values are computed while the caller builds the vector, so an expression that throws
// ends the test before any row is compared. A mere mismatch does not: the loop goes on and reports
// each bad row under its name.
void CheckVectorCases(const std::vector<VectorCase>& cases)
{
    for (const VectorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Float-only type for the engine conversions. The expected floats are exact, as a raw step is
// 1/4096 = 0.000244140625, a power of two, so they can be compared with plain equality.
struct EngineVector3 {
    float x;
    float y;
    float z;
};

struct EngineVector2 {
    float x;
    float y;
};

TEST(FixVector3Test, StaticValuesAndConstruction)
{
    CheckVectorCases({
        {"Zero", FixVector3::Zero, V(0, 0, 0)},
        {"One", FixVector3::One, V(4096, 4096, 4096)},
        {"up", FixVector3::up, V(0, 4096, 0)},
        {"down", FixVector3::down, V(0, -4096, 0)},
        {"left", FixVector3::left, V(-4096, 0, 0)},
        {"right", FixVector3::right, V(4096, 0, 0)},
        {"forward", FixVector3::forward, V(0, 0, 4096)},
        {"back", FixVector3::back, V(0, 0, -4096)},
        {"Infinity", FixVector3::Infinity, V(-17592169267200, -17592169267200, -17592169267200)},
        {"ints", FixVector3(1, -2, 3), V(4096, -8192, 12288)},
        {"floats truncate", FixVector3(0.1f, -0.1f, 0.008f), V(409, -409, 32)},
        {"engine vector", FixVector3(EngineVector3{1.5f, 0.1f, -2.0f}), V(6144, 409, -8192)},
    });
    const EngineVector3 e = V(6144, 1, -2048).ToVector3<EngineVector3>();
    EXPECT_EQ(e.x, 1.5f);
    EXPECT_EQ(e.y, 0.000244140625f);
    EXPECT_EQ(e.z, -0.5f);
}

TEST(FixVector3Test, IndexerAndGroundProjection)
{
    FixVector3 v(1, 2, 3);
    EXPECT_EQ(v[0], Fix64(1));
    EXPECT_EQ(v[1], Fix64(2));
    EXPECT_EQ(v[2], Fix64(3));
    EXPECT_EQ(v[7], Fix64(3)); // any other index is z
    // Writes use the same mapping as reads, so index -1 lands on z and the vector ends as (8, 2,
    // 9). An index error is not reported; it changes z.
    v[-1] = Fix64(9);
    v[0] = Fix64(8);
    EXPECT_EQ(v, FixVector3(8, 2, 9));

    // The conversion is implicit and drops the height: z becomes the second component, so (1, 2,
    // 3) turns into (1, 3).
    const FixVector2 ground = FixVector3(1, 2, 3);
    EXPECT_EQ(ground, FixVector2(1, 3));
}

TEST(FixVector3Test, OperatorsAreComponentWise)
{
    CheckVectorCases({
        {"add", FixVector3(1, 2, 3) + FixVector3(1, 1, 1), FixVector3(2, 3, 4)},
        {"subtract", FixVector3(1, 2, 3) - FixVector3(1, 1, 1), FixVector3(0, 1, 2)},
        {"times Fix64", FixVector3(1, 2, 3) * Fix64::ZeroPointFive, V(2048, 4096, 6144)},
        {"Fix64 times", Fix64::ZeroPointFive * FixVector3(1, 2, 3), V(2048, 4096, 6144)},
        {"times int", FixVector3(1, 2, 3) * 2, FixVector3(2, 4, 6)},
        {"int times", -1 * FixVector3(1, 2, 3), FixVector3(-1, -2, -3)},
        {"products truncate", V(3, -3, 1) * Fix64::ZeroPointFive, V(1, -2, 0)},
        {"divide by Fix64", FixVector3(1, 2, 3) / Fix64::Two, V(2048, 4096, 6144)},
        {"divide by int", FixVector3(1, 2, 3) / 2, V(2048, 4096, 6144)},
        {"divide by zero gives zero", FixVector3(1, 2, 3) / Fix64::Zero, FixVector3::Zero},
        {"compound",
         [] {
             // The compound operators modify their left side, so the row needs a local vector and
             // a lambda called on the spot: (1, 1, 1) becomes (2, 1, 1), then (4, 2, 2).
             FixVector3 v(1, 1, 1);
             v += FixVector3(1, 0, 0);
             v *= 2;
             return v;
         }(),
         FixVector3(4, 2, 2)},
    });
    EXPECT_TRUE(FixVector3(1, 2, 3) != FixVector3(1, 2, 4));
    EXPECT_TRUE(FixVector3(1, 2, 3).Equals(FixVector3(1, 2, 3)));
}

// In the failing case at the end, 1000000 units are raw 4096000000. Its square is about 1.68e19,
// above the signed 64-bit maximum of about 9.22e18 but below 2^64, so it reads as negative.
TEST(FixVector3Test, LengthsAndNormalize)
{
    EXPECT_EQ(FixVector3::Dot(FixVector3(1, 2, 3), FixVector3(4, 5, 6)), Fix64(32));
    EXPECT_EQ(FixVector3(3, 0, 4).sqrMagnitude(), Fix64(25));
    EXPECT_EQ(FixVector3::SqrMagnitude(V(1, 1, 1)), Fix64::Zero); // each square truncates
    EXPECT_EQ(FixVector3(3, 0, 4).magnitude(), Fix64(5));
    EXPECT_EQ(FixVector3::Distance(FixVector3(1, 2, 3), FixVector3(1, 2, 3)), Fix64::Zero);
    EXPECT_EQ(FixVector3::Distance(FixVector3::Zero, FixVector3(3, 0, 4)), R(20480));

    // Raw 63 squares to 3969 / 4096, which is cut to zero, so there is no length to scale by and
    // the vector comes back unchanged. Raw 64 squares to exactly raw 1, whose root is raw 64, and
    // becomes one. Callers can thus get a very short vector back instead of a unit one.
    CheckVectorCases({
        // The reciprocal of 5 is raw 819.
        {"(3, 0, 4)", FixVector3(3, 0, 4).GetNormalized(), V(2457, 0, 3276)},
        {"Zero", FixVector3::Zero.GetNormalized(), FixVector3::Zero},
        {"raw 63 stays", V(63, 0, 0).GetNormalized(), V(63, 0, 0)},
        {"raw 64 becomes one", V(64, 0, 0).GetNormalized(), V(4096, 0, 0)},
        // Multiplying by the reciprocal (raw 163) is not dividing by 25: x would be 1146.
        {"(7, 0, 24) by the reciprocal", FixVector3(7, 0, 24).GetNormalized(), V(1141, 0, 3912)},
    });
    // GetNormalized leaves its object alone and Normalize changes it in place; both have to give
    // identical raw values.
    FixVector3 v(3, 0, 4);
    const FixVector3 copy = v.GetNormalized();
    EXPECT_EQ(v, FixVector3(3, 0, 4));
    v.Normalize();
    EXPECT_EQ(v, copy);

    // A squared magnitude that wraps negative fails in the square root.
    ExpectFailure([] { (void)FixVector3::Magnitude(FixVector3(1000000, 0, 0)); }, FixedPointError::Arithmetic,
                  "sqrt error");
}

TEST(FixVector3Test, CrossMinMaxLerpClamp)
{
    // The cross product changes sign with its operand order. Min and Max work on each component
    // separately, so Min of (1, -2, 3) and (0, 5, 3) is (0, -2, 3), which is neither input.
    CheckVectorCases({
        {"right x up", FixVector3::Cross(FixVector3::right, FixVector3::up), FixVector3::forward},
        {"up x right", FixVector3::Cross(FixVector3::up, FixVector3::right), FixVector3::back},
        {"Min", FixVector3::Min(FixVector3(1, -2, 3), FixVector3(0, 5, 3)), FixVector3(0, -2, 3)},
        {"Max", FixVector3::Max(FixVector3(1, -2, 3), FixVector3(0, 5, 3)), FixVector3(1, 5, 3)},
        {"Lerp", FixVector3::Lerp(FixVector3::Zero, FixVector3(2, 4, 6), Fix64::ZeroPointFive), FixVector3(1, 2, 3)},
        {"Lerp is not clamped", FixVector3::Lerp(FixVector3::Zero, FixVector3(1, 0, 0), Fix64::Two),
         FixVector3(2, 0, 0)},
        {"ClampMagnitude applies no limit", FixVector3::ClampMagnitude(FixVector3(30, 0, 40), Fix64::One),
         FixVector3(30, 0, 40)},
    });
}

// A step longer than the remaining distance ends on the target instead of passing it: from 0
// toward 1 with a step of 2 gives 1. Moving backwards has no such stop, so from 1 away from 0 the
// same step gives 3.
TEST(FixVector3Test, MoveTowardsAndBackwards)
{
    CheckVectorCases({
        {"towards, a step", FixVector3::MoveTowards(FixVector3::Zero, FixVector3(10, 0, 0), Fix64::Two),
         FixVector3(2, 0, 0)},
        {"towards, arrives", FixVector3::MoveTowards(FixVector3::Zero, FixVector3(1, 0, 0), Fix64::Two),
         FixVector3(1, 0, 0)},
        {"towards, already there", FixVector3::MoveTowards(FixVector3(1, 2, 3), FixVector3(1, 2, 3), Fix64::Zero),
         FixVector3(1, 2, 3)},
        {"backwards, a step", FixVector3::MoveBackwards(FixVector3(1, 0, 0), FixVector3::Zero, Fix64::Two),
         FixVector3(3, 0, 0)},
        // Zero distance mirrors the target about current; every client does so.
        {"backwards, zero distance", FixVector3::MoveBackwards(FixVector3(1, 0, 0), FixVector3::Zero, Fix64::Zero),
         FixVector3(2, 0, 0)},
        {"backwards, equal points", FixVector3::MoveBackwards(FixVector3(1, 0, 0), FixVector3(1, 0, 0), Fix64::Two),
         FixVector3(1, 0, 0)},
    });
}

TEST(FixVector3Test, DistanceFromPointToLine)
{
    EXPECT_EQ(FixVector3::distancePoint2Line(FixVector3(0, 0, 5), FixVector3::Zero, FixVector3(10, 0, 0)), Fix64(5));
    // The line is endless, not a segment. The point's z of -4 lies outside the span from 1 to 9,
    // yet the result is the sideways gap 3 - 1 = 2 and not the 5.4 to the nearer end.
    EXPECT_EQ(FixVector3::distancePoint2Line(FixVector3(3, 7, -4), FixVector3(1, 0, 1), FixVector3(1, 0, 9)), Fix64(2));
    // Heights are not read.
    EXPECT_EQ(FixVector3::distancePoint2Line(FixVector3(0, 99, 5), FixVector3(0, -3, 0), FixVector3(10, 8, 0)),
              Fix64(5));
    // The two line points differ only in height, so on the ground they give no direction and the
    // result is zero, although the point is about 4.2 away. Zero alone does not prove that a point
    // lies on the line.
    EXPECT_EQ(FixVector3::distancePoint2Line(FixVector3(4, 0, 4), FixVector3(1, 0, 1), FixVector3(1, 5, 1)),
              Fix64::Zero);
}

TEST(FixVector3Test, CrossPointOf2Circles)
{
    // No crossing on either side of the valid range: first the centres are 3 apart with radii
    // adding up to 2, then a circle of radius 1 lies wholly inside one of radius 5.
    EXPECT_FALSE(FixVector3::CrossPointOf2Circles(FixVector3::Zero, Fix64::One, FixVector3(3, 0, 0), Fix64::One));
    EXPECT_FALSE(FixVector3::CrossPointOf2Circles(FixVector3::Zero, Fix64(5), FixVector3(1, 0, 0), Fix64::One));
    // One centre (heights differ, as they are not read): the same circle has
    // no pair of crossings, a smaller one inside none.
    EXPECT_FALSE(FixVector3::CrossPointOf2Circles(FixVector3(2, 0, 3), Fix64(4), FixVector3(2, 9, 3), Fix64(4)));
    EXPECT_FALSE(FixVector3::CrossPointOf2Circles(FixVector3(2, 0, 3), Fix64(4), FixVector3(2, 0, 3), Fix64::One));
    EXPECT_FALSE(FixVector3::CrossPointOf2Circles(FixVector3::Zero, Fix64::Zero, FixVector3::Zero, Fix64::Zero));

    // Radius 5 circles 8 apart meet at (4, +-3) exactly; the coarse table sine
    // puts the points within a fraction of a unit of that.
    const auto points = FixVector3::CrossPointOf2Circles(FixVector3(0, 7, 0), Fix64(5), FixVector3(8, -2, 0), Fix64(5));
    ASSERT_TRUE(points);
    for (const FixVector3& p : *points) {
        // The inputs have heights 7 and -2, but the crossings are placed at height zero; a caller
        // that needs a height has to set it.
        EXPECT_EQ(p.y, Fix64::Zero);
        EXPECT_LT(Fix64::Abs(p.x - Fix64(4)), Fix64::ZeroPointFive);
        EXPECT_LT(Fix64::Abs(Fix64::Abs(p.z) - Fix64(3)), Fix64::ZeroPointFive);
    }
    // The order of the two points is part of the contract: with the second centre along positive
    // x, the first point has the positive z.
    EXPECT_GT((*points)[0].z, Fix64::Zero);
    EXPECT_LT((*points)[1].z, Fix64::Zero);
}

// The centres are about raw 5872.4 apart and the radii add up to 5872, so rounding decides whether
// the circles meet.
TEST(FixVector3Test, TouchingCirclesDoNotFail)
{
    const FixVector3 c1 = V(-17293, 0, -16464);
    const FixVector3 c2 = V(-20397, 0, -21449);
    const Fix64 r1 = R(2620);
    const Fix64 r2 = R(3252);
    // The cosine of these just-touching circles rounds above one.
    const Fix64 dx = c2.x - c1.x;
    const Fix64 dz = c2.z - c1.z;
    const Fix64 d2 = dz * dz + dx * dx;
    // The squares are cut to d2 = 2352 + 6066 = 8418, which makes the numerator 1675 - 2581 + 8418
    // = 7512. With a root of raw 5871 the denominator is 7510, and the quotient is 4097, one raw
    // step above one.
    const Fix64 cosine = (r1 * r1 - r2 * r2 + d2) / ((Fix64(2) * r1) * Fix64::Sqrt(d2));
    // Proves that the inputs still reach the clamped case. If the rounding ever changes, this
    // stops the test instead of letting it pass without covering the clamp.
    ASSERT_GT(cosine, Fix64::One);

    const auto points = FixVector3::CrossPointOf2Circles(c1, r1, c2, r2);
    ASSERT_TRUE(points);
    // Clamped to one, the angle is zero: both points are the touching point.
    EXPECT_EQ((*points)[0], (*points)[1]);
}

TEST(FixVector3Test, TestsHashAndText)
{
    EXPECT_TRUE(FixVector3::IsInfinity(FixVector3::Infinity));
    // One infinite component is enough; the other two are zero here.
    EXPECT_TRUE(FixVector3::IsInfinity(FixVector3(Fix64::Zero, Fix64::PositiveInfinity, Fix64::Zero)));
    EXPECT_FALSE(FixVector3::IsInfinity(FixVector3::Zero));
    EXPECT_TRUE(FixVector3::IsZero(FixVector3::Zero));
    EXPECT_FALSE(FixVector3::IsZero(V(0, 0, 1)));
    EXPECT_EQ(V(1, 2, 3).GetHashCode(), 6);
    // The hash is the sum of the raw components kept to 32 bits, so 0x7FFFFFFF + 1 wraps to the
    // smallest value. Vectors with the same components in another order share a hash, so it cannot
    // replace a comparison.
    EXPECT_EQ(V(0x7FFFFFFF, 1, 0).GetHashCode(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(FixVector3(Fix64::OnePointFive, Fix64::Zero, R(-2048)).ToString(), "x:1.5 y:0 z:-0.5");
}

TEST(FixVector2Test, OperationsAndText)
{
    EXPECT_EQ(FixVector2(Fix64::One, 2), FixVector2(1, 2));
    EXPECT_EQ(FixVector2(5, 7) - 2, FixVector2(3, 5));
    EXPECT_EQ(FixVector2(5, 7) + FixVector2(1, 1), FixVector2(6, 8));
    EXPECT_EQ(FixVector2(5, 7) - FixVector2(1, 1), FixVector2(4, 6));
    EXPECT_EQ(FixVector2(5, 7) * Fix64::Two, FixVector2(10, 14));
    EXPECT_EQ(Fix64::Two * FixVector2(5, 7), FixVector2(10, 14));
    EXPECT_EQ(FixVector2(5, 7) / Fix64::Zero, FixVector2::Zero);
    EXPECT_EQ(FixVector2::Scale(FixVector2(2, 3), FixVector2(4, 5)), FixVector2(8, 15));
    EXPECT_EQ(FixVector2::Dot(FixVector2(2, 3), FixVector2(4, 5)), Fix64(23));
    EXPECT_EQ(FixVector2(3, 4).magnitude(), Fix64(5));
    EXPECT_EQ(FixVector2::Distance(FixVector2(3, 4), FixVector2::Zero), Fix64(5));
    EXPECT_EQ(FixVector2(3, 4).GetNormalized(), FixVector2(R(2457), R(3276)));
    // Each square, 3969, is cut to zero before the sum, so the vector stays as it is. Added first,
    // 7938 / 4096 would have left raw 1.
    EXPECT_EQ(FixVector2(R(63), R(-63)).GetNormalized(), FixVector2(R(63), R(-63)));
    EXPECT_EQ(FixVector2::ClampMagnitude(FixVector2(30, 40), Fix64::One), FixVector2(30, 40));
    FixVector2 v(1, 2);
    // Any index other than 0 means y here, whereas in the 3D vector it falls to z.
    v[5] = Fix64(9);
    EXPECT_EQ(v[0], Fix64(1));
    EXPECT_EQ(v[1], Fix64(9));
    EXPECT_EQ(FixVector2(R(3), R(4)).GetHashCode(), 7);
    EXPECT_EQ(FixVector2(Fix64::OnePointFive, R(-2048)).ToString(), "x:1.5 y:-0.5");
    const EngineVector2 e = FixVector2(Fix64::OnePointFive, R(-2048)).ToVector2<EngineVector2>();
    EXPECT_EQ(e.x, 1.5f);
    EXPECT_EQ(e.y, -0.5f);
}

} // namespace
} // namespace LockStep

namespace LockStep {
namespace {

// Seeded pairs of points for the distance tests: a within 2^(0..scales-1)
// raw on the ground axes and below `heights` raw up, b on the ground.
struct PointPairs {
    std::uint64_t x;
    std::int64_t next()
    {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the top 31 bits, so the result is never negative and the remainders taken from it
        // stay in range.
        return static_cast<std::int64_t>(x >> 33);
    }
    std::pair<FixVector3, FixVector3> pair(std::int64_t scales, std::int64_t heights)
    {
        // Drawing the exponent and not the size makes tiny distances as common as large ones. A
        // scale of 1 leaves both points at the ground origin. `scales` has to be at least 1, as it
        // is a divisor.
        const std::int64_t scale = std::int64_t{1} << (next() % scales);
        const FixVector3 a(Fix64::FromRaw(next() % scale), Fix64::FromRaw(next() % heights),
                           Fix64::FromRaw(next() % scale));
        // x is negated so that the two x values lie on opposite sides of zero and their gap is a
        // sum; the z gap can have either sign.
        const FixVector3 b(Fix64::FromRaw(-(next() % scale)), Fix64::Zero, Fix64::FromRaw(next() % scale));
        return {a, b};
    }
};

TEST(FixVector3Test, SurelyAtLeastOnlyWhenTheDistanceIs)
{
    // Whenever it answers true the distance is at least the limit, also at
    // the edge (a limit just at the distance) and for unconverged roots; it
    // answers true for most pairs clearly apart, and never for a negative
    // limit or a squared distance whose root would fail.
    PointPairs points{0x5EEDULL};
    // Captured by reference so that the random limits continue the sequence the pairs are drawn
    // from.
    const auto next = [&points] { return points.next(); };
    std::int32_t told = 0;
    for (int i = 0; i < 50000; ++i) {
        const auto [a, b] = points.pair(24, 4);
        const Fix64 d = FixVector3::Distance(a, b);
        for (const Fix64 limit :
             {d, d + Fix64::FromRaw(1), d - Fix64::FromRaw(1), d / 2, Fix64::FromRaw(next() % 40000)}) {
            // Only a true answer is a promise. False means undecided, so it is not checked against
            // the distance.
            if (FixVector3::SurelyAtLeast(a, b, limit)) {
                ASSERT_GE(d, limit) << i;
                ++told;
            }
        }
    }
    // Guards against an empty pass: a function that always answered false would satisfy the loop.
    // Of 250000 questions more than a fifth must be told.
    EXPECT_GT(told, 50000);
    EXPECT_FALSE(FixVector3::SurelyAtLeast(FixVector3::Zero, FixVector3(5, 0, 0), Fix64::FromRaw(-1)));
    // Raw 2^32 squares to 2^64, which does not fit in 64 bits, so the answer has to be false even
    // though the points are far more than one apart.
    const FixVector3 far(Fix64::FromRaw(std::int64_t{1} << 32), Fix64::Zero, Fix64::Zero);
    EXPECT_FALSE(FixVector3::SurelyAtLeast(FixVector3::Zero, far, Fix64::One));
}

TEST(FixVector3Test, DistanceAtMostIsTheRootsComparison)
{
    // Whatever the squares tell or leave to the root: at the edge (a limit
    // at the distance or a raw step either side), for distances whose root
    // runs its steps, zero, negative and the largest limits.
    PointPairs points{0xD15CULL};
    const auto next = [&points] { return points.next(); };
    std::int32_t within = 0;
    for (int i = 0; i < 50000; ++i) {
        // Ground coordinates stay below 2^25 raw, so the x gap is below 2^26 and its square below
        // 2^52. The reference distance therefore cannot overflow.
        const auto [a, b] = points.pair(26, 8);
        const Fix64 d = FixVector3::Distance(a, b);
        for (const Fix64 limit : {d, d + Fix64::FromRaw(1), d - Fix64::FromRaw(1), d / 2, d * 2,
                                  Fix64::FromRaw(next() % 40000), Fix64::Zero, Fix64::FromRaw(-1), Fix64::MaxValue}) {
            const bool expected = d <= limit;
            // Unlike SurelyAtLeast, both answers have to match the reference exactly. ASSERT ends
            // the test at the first mismatch, and the message carries the pair's index and the raw
            // limit.
            ASSERT_EQ(FixVector3::DistanceAtMost(a, b, limit), expected) << i << " limit " << limit.RawValue();
            within += expected ? 1 : 0;
        }
    }
    EXPECT_GT(within, 100000);
    // Points along an axis, a raw step either side of their distance.
    for (std::int64_t r = 64; r < 5000; r += 37) {
        const FixVector3 p(Fix64::FromRaw(r), Fix64::Zero, Fix64::Zero);
        // The limit is built from the computed distance and not from r, since the two can differ:
        // raw 101 squares to 10201 / 4096 = 2, whose root is only about raw 90. Starting at 64
        // keeps that square above zero.
        const Fix64 d = FixVector3::Distance(FixVector3::Zero, p);
        for (const std::int64_t step : {-1, 0, 1})
            ASSERT_EQ(FixVector3::DistanceAtMost(FixVector3::Zero, p, d + Fix64::FromRaw(step)), step >= 0) << r;
    }
    const FixVector3 far(Fix64::FromRaw(std::int64_t{1} << 32), Fix64::Zero, Fix64::Zero);
    EXPECT_TRUE(FixVector3::DistanceAtMost(FixVector3::Zero, far, Fix64::MaxValue));
}

} // namespace
} // namespace LockStep

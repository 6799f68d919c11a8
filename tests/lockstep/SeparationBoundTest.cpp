#include "TestSupport.h"

#include "lockstep/SeparationBound.h"
#include "lockstep/UnitWidthUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace LockStep {
namespace {

// The separation pass's own test of a pair: apart when the centre distance
// reaches the two widths scaled toward the offset's polar angle.
bool FullTestApart(Fix64 dx, Fix64 dz, Fix64 widthA, CardType a, Fix64 widthB, CardType b)
{
    const FixVector2 polar(UnitWidthUtils::PolarDistance(dx, dz), UnitWidthUtils::PolarAngle(dx, dz));
    const Fix64 need = widthA * UnitWidthUtils::WidthScale(polar, a) + widthB * UnitWidthUtils::WidthScale(polar, b);
    return polar.x >= need;
}

// The factor of an offset depends on its ratio and signs alone: the bucket's
// bound holds for every ratio and sign pair below the steep limit, which are
// all the angles an offset with a bucket can have.
TEST(SeparationBoundTest, BucketFactorBoundsEveryRatio)
{
    std::int64_t failures = 0;
    for (std::int64_t q = 0; q < SeparationBound::kSteepRatio; ++q) {
        const std::int64_t bucket = std::min(q >> SeparationBound::kStepShift, SeparationBound::kFineBuckets);
        const Fix64 bound = SeparationBound::FactorBound(bucket);
        for (const bool dxNegative : {false, true})
            for (const bool dzNegative : {false, true})
                if (SeparationBound::FactorOf(q, dxNegative, dzNegative) > bound && ++failures <= 5)
                    ADD_FAILURE() << "ratio raw " << q << " signs " << dxNegative << dzNegative << " factor "
                                  << SeparationBound::FactorOf(q, dxNegative, dzNegative).RawValue() << " above "
                                  << bound.RawValue();
    }
    EXPECT_EQ(failures, 0);
    // Bounds fall from 1 along x toward the factor near z.
    EXPECT_EQ(SeparationBound::FactorBound(0), Fix64::One);
    EXPECT_LT(SeparationBound::FactorBound(SeparationBound::kFineBuckets), Fix64::FromRaw(1500));
    for (std::int64_t b = 1; b < SeparationBound::kBuckets; ++b)
        EXPECT_LE(SeparationBound::FactorBound(b), SeparationBound::FactorBound(b - 1)) << "bucket " << b;
}

TEST(SeparationBoundTest, BucketIsTheRatioOfTheArctangent)
{
    struct Case {
        std::int64_t dx;
        std::int64_t dz;
        std::int64_t bucket;
    };
    const std::vector<Case> cases = {
        {4096, 0, 0},
        {-4096, -63, 0},
        {4096, 64, 1},
        {-4096, 32767, 511},
        {4096, -32768, 512},
        {1, 255, 512},
        {-1, 256, -1},
        {0, 5, -1},
        {0, 0, -1},
        {SeparationBound::kOffsetLimit, 1, -1},
        {1, -SeparationBound::kOffsetLimit, -1},
        {std::numeric_limits<std::int64_t>::min(), 1, -1},
        {1, std::numeric_limits<std::int64_t>::min(), -1},
        {SeparationBound::kOffsetLimit - 1, SeparationBound::kOffsetLimit - 1, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeparationBound::Bucket(Fix64::FromRaw(c.dx), Fix64::FromRaw(c.dz)), c.bucket)
            << c.dx << ", " << c.dz;
    // Every offset of a unit's reach: the bucket is the arctangent's ratio in
    // steps of 64, and the offset's factor that of its ratio and signs.
    for (std::int64_t x = -700; x <= 700; x += 3)
        for (std::int64_t z = -700; z <= 700; ++z) {
            if (x == 0)
                continue;
            const Fix64 dx = Fix64::FromRaw(x);
            const Fix64 dz = Fix64::FromRaw(z);
            const std::int64_t q = Fix64::Abs(dz / dx).RawValue();
            const std::int64_t bucket = SeparationBound::Bucket(dx, dz);
            ASSERT_EQ(bucket, q < 32768 ? q / 64 : (q < SeparationBound::kSteepRatio ? 512 : -1)) << x << ", " << z;
            const Fix64 factor =
                UnitWidthUtils::WidthScale({Fix64::Zero, UnitWidthUtils::PolarAngle(dx, dz)}, CardType::Soldier);
            ASSERT_EQ(factor, SeparationBound::FactorOf(q, x < 0, z < 0)) << x << ", " << z;
        }
}

// Over the offsets the unit grid hands the pass (within the two widths on
// both axes), for widths and kinds as the battles give them: every refused
// pair is one the full test finds apart, and most pairs the full test finds
// apart inside the widths' circle are refused.
TEST(SeparationBoundTest, RefusesOnlyPairsTheFullTestFindsApart)
{
    struct Pair {
        std::int64_t widthA;
        CardType a;
        std::int64_t widthB;
        CardType b;
        std::int64_t stride;
    };
    const std::vector<Pair> pairs = {
        {300, CardType::Soldier, 300, CardType::Soldier, 1},
        {1638, CardType::Soldier, 1638, CardType::Soldier, 3},
        {2661, CardType::Soldier, 1700, CardType::Hero, 3},
        {2000, CardType::Building, 1900, CardType::Soldier, 3},
        {2300, CardType::Tower, 2100, CardType::ArsenalTower, 5},
        {8192, CardType::Monster, 6000, CardType::Soldier, 11},
        {0, CardType::Soldier, 1, CardType::Soldier, 1},
        {-400, CardType::Soldier, 2000, CardType::Soldier, 7},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(::testing::Message() << "widths " << p.widthA << ", " << p.widthB);
        const Fix64 widthA = Fix64::FromRaw(p.widthA);
        const Fix64 widthB = Fix64::FromRaw(p.widthB);
        const std::int64_t reach = std::max<std::int64_t>(p.widthA + p.widthB, 2);
        std::int64_t apart = 0;
        std::int64_t refusedInside = 0;
        std::int64_t wrong = 0;
        for (std::int64_t x = -reach; x <= reach; x += p.stride)
            for (std::int64_t z = -reach; z <= reach; z += p.stride) {
                const Fix64 dx = Fix64::FromRaw(x);
                const Fix64 dz = Fix64::FromRaw(z);
                const bool full = FullTestApart(dx, dz, widthA, p.a, widthB, p.b);
                const bool quick = SeparationBound::SurelyApart(dx, dz, dx * dx + dz * dz, widthA, p.a, widthB, p.b);
                const bool refused = SeparationBound::Refuses(dx, dz, widthA, p.a, widthB, p.b);
                if ((quick || refused) && !full && ++wrong <= 5)
                    ADD_FAILURE() << "refused an overlapping pair at " << x << ", " << z;
                // Refuses adds the summed widths' bound to SurelyApart.
                if (quick && !refused && ++wrong <= 5)
                    ADD_FAILURE() << "Refuses kept a pair SurelyApart refused at " << x << ", " << z;
                // Inside the circle of the summed widths: what the plain
                // distance bound leaves to the full test.
                if (full && x * x + z * z < reach * reach) {
                    ++apart;
                    refusedInside += quick ? 1 : 0;
                }
            }
        EXPECT_EQ(wrong, 0);
        if (p.widthA < 0) {
            EXPECT_EQ(refusedInside, 0);
        } else if (p.widthA > 0 && p.widthB > 0 && apart > 0) {
            EXPECT_GT(refusedInside * 10, apart * 9) << refusedInside << " of " << apart;
        }
    }
}

} // namespace
} // namespace LockStep

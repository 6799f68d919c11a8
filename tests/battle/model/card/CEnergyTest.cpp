/*
 * Checks that CEnergy computes like a 32-bit integer while its stored word is masked, and that
 * masking leaves the shared SRandom state untouched.
 */
#include "battle/model/card/CEnergy.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using HotFix_Common::CEnergy;

TEST(CEnergy, ReadsAndWritesAsAPlainMaskedInteger)
{
    const CEnergy a(5);
    const CEnergy b(5);
    EXPECT_EQ(static_cast<std::int32_t>(a), 5);
    EXPECT_EQ(static_cast<std::int32_t>(b), 5);
    // The stored words differ between stores of the same value.
    EXPECT_NE(a.RawValue(), b.RawValue());
    EXPECT_NE(a.RawValue(), 5);
    EXPECT_EQ(static_cast<std::int32_t>(CEnergy(3) + 4), 7);
    EXPECT_EQ(static_cast<std::int32_t>(CEnergy(3) - CEnergy(5)), -2);
    // Adding past the largest value wraps to the smallest; it neither saturates nor fails.
    EXPECT_EQ(static_cast<std::int32_t>(CEnergy(std::numeric_limits<std::int32_t>::max()) + 1),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(static_cast<std::int32_t>(CEnergy()), 0);
}

TEST(CEnergy, MaskingDrawsNothingFromTheBattleStream)
{
    LockStep::SRandom::seed(42u);
    CEnergy e(1);
    for (int i = 0; i < 100; ++i)
        e = e + i;
    EXPECT_EQ(LockStep::SRandom::randSeed, 42u);
    // The loop adds 0 to 99, which sum to 4950, onto the initial 1.
    EXPECT_EQ(static_cast<std::int32_t>(e), 1 + 4950);
}

} // namespace

#include "TestSupport.h"

#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace LockStep {
namespace {

// The state after one step from s, written out independently of SRandom.
std::uint64_t Step(std::uint64_t s) { return s * 1103515245ull + 12345ull; }

class SRandomTest : public ::testing::Test {
protected:
    // The stream is global: leave it as found for other tests.
    void SetUp() override { m_saved = SRandom::randSeed; }
    void TearDown() override { SRandom::randSeed = m_saved; }

private:
    std::uint64_t m_saved = 0;
};

TEST_F(SRandomTest, StepFromSeedAndFromTheInitialState)
{
    SRandom::seed(0);
    EXPECT_EQ(SRandom::Next(), 0u);
    EXPECT_EQ(SRandom::randSeed, 12345u);
    EXPECT_EQ(SRandom::Next(), 207868892u);
    EXPECT_EQ(SRandom::randSeed, 13622895711870u);

    // The state before any seed is 1.
    SRandom::randSeed = 1;
    EXPECT_EQ(SRandom::Next(), 16838u);
    EXPECT_EQ(SRandom::randSeed, 1103527590u);

    // seed clears the upper 32 bits.
    SRandom::randSeed = ~0ull;
    SRandom::seed(0xFFFFFFFFu);
    EXPECT_EQ(SRandom::randSeed, 0xFFFFFFFFull);

    // The state wraps modulo 2^64 and the draw is bits 16..47.
    SRandom::randSeed = 0xFEDCBA9876543210ull;
    const std::uint64_t next = Step(0xFEDCBA9876543210ull);
    EXPECT_EQ(SRandom::Next(), static_cast<std::uint32_t>(next >> 16));
}

TEST_F(SRandomTest, BoundedDraws)
{
    SRandom::seed(12345);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t before = SRandom::randSeed;
        const auto draw = static_cast<std::uint32_t>(Step(before) >> 16);
        switch (i % 5) {
        case 0: {
            const std::int32_t v = SRandom::Next(10);
            EXPECT_EQ(v, static_cast<std::int32_t>(draw % 10u));
            EXPECT_TRUE(v >= 0 && v <= 9);
            break;
        }
        case 1: {
            // A negative bound gives the same values as its magnitude.
            const std::int32_t v = SRandom::Next(-10);
            EXPECT_EQ(v, static_cast<std::int32_t>(draw % 10u));
            break;
        }
        case 2:
            EXPECT_EQ(SRandom::Next(7u), draw % 7u);
            break;
        case 3:
            // A zero signed bound returns the draw reinterpreted as signed.
            EXPECT_EQ(SRandom::Next(0), static_cast<std::int32_t>(draw));
            break;
        default:
            EXPECT_EQ(SRandom::Next(0u), draw);
            break;
        }
        // Every operation steps exactly once.
        EXPECT_EQ(SRandom::randSeed, Step(before));
    }
}

TEST_F(SRandomTest, Ranges)
{
    SRandom::seed(99);
    for (int i = 0; i < 500; ++i) {
        const std::int32_t s = SRandom::Range(-5, 5);
        EXPECT_TRUE(s >= -5 && s < 5);
        const std::uint32_t u = SRandom::Range(10u, 20u);
        EXPECT_TRUE(u >= 10u && u < 20u);
        const Fix64 f = SRandom::Range(Fix64::Zero, Fix64::One);
        EXPECT_TRUE(f.RawValue() >= 0 && f.RawValue() <= 4095);
        const Fix64 g = SRandom::Range(-Fix64::OnePointFive, R(-6143));
        EXPECT_EQ(g, R(-6144));
    }

    // Equal bounds hand a zero bound to Next: min plus the whole draw, wrapping.
    SRandom::randSeed = 7;
    auto draw = static_cast<std::uint32_t>(Step(7) >> 16);
    EXPECT_EQ(SRandom::Range(3, 3), static_cast<std::int32_t>(3u + draw));
    SRandom::randSeed = 7;
    EXPECT_EQ(SRandom::Range(3u, 3u), 3u + draw);

    // The full signed range has a width of -1 after wrapping: always the minimum.
    EXPECT_EQ(SRandom::Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::min());

    // A Fix64 range 2^32 raw steps or wider draws from the width modulo 2^32.
    SRandom::randSeed = 7;
    EXPECT_EQ(SRandom::Range(Fix64::Zero, R((std::int64_t{1} << 32) + 10)), R(draw % 10u));
}

TEST_F(SRandomTest, RangeWithMinAboveMaxFailsWithoutDrawing)
{
    SRandom::seed(4242);
    const std::uint64_t state = SRandom::randSeed;
    ExpectFailure([] { (void)SRandom::Range(5, 4); }, FixedPointError::ArgumentOutOfRange,
                  "'5' cannot be greater than 4.");
    ExpectFailure([] { (void)SRandom::Range(-1, -2); }, FixedPointError::ArgumentOutOfRange,
                  "'-1' cannot be greater than -2.");
    ExpectFailure([] { (void)SRandom::Range(5u, 4u); }, FixedPointError::ArgumentOutOfRange,
                  "'5' cannot be greater than 4.");
    ExpectFailure([] { (void)SRandom::Range(Fix64::OnePointFive, Fix64::ZeroPointFive); },
                  FixedPointError::ArgumentOutOfRange, "'1.5' cannot be greater than 0.5.");
    EXPECT_EQ(SRandom::randSeed, state);
    try {
        (void)SRandom::Range(2, 1);
    } catch (const FixedPointException& e) {
        EXPECT_EQ(e.paramName(), "minValue");
    }
}

} // namespace
} // namespace LockStep

/*
 * Pins the fixed-point type Fix64 to exact raw values, where raw is the value times 4096 (12
 * fractional bits). Expected numbers include the rounding, the wrapping and the coarse table
 * steps, because the results have to agree bit for bit and not just closely. Most tests are tables
 * of RawCase rows run by CheckRawCases; the square root and the arc tangent are also compared over
 * large ranges with slower step-by-step forms of the same calculation. Failures are checked by
 * their kind and message, and a few results again at compile time.
 */
#include "TestSupport.h"

#include "lockstep/Fix64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace LockStep {
namespace {

// The ends of the raw range, used for the wrapping cases: one raw step below kMin is kMax.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// One row: a result and the raw integer it must have. Comparing raw values leaves no tolerance, so
// a result that is off by 1/4096 fails.
struct RawCase {
    const char* name;
    Fix64 actual;
    std::int64_t expectedRaw;
};

// The rows are computed while the vector is built, before the loop starts, so an exception from
// one expression ends the test before a row is checked. The trace names the row that differs.
void CheckRawCases(const std::vector<RawCase>& cases)
{
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.RawValue(), c.expectedRaw);
    }
}

// The constants are values times 4096, cut to whole raw steps: 1.5 is 6144, and PI is 12868, about
// 3.1416. PITimes2 is exactly twice the raw PI, so the error of PI doubles with it.
TEST(Fix64Test, ConstantsAndStaticNumbers)
{
    EXPECT_EQ(Fix64::FRACTIONAL_PLACES, 12);
    CheckRawCases({
        {"ZeroPointFive", Fix64::ZeroPointFive, 2048},
        {"One", Fix64::One, 4096},
        {"OnePointFive", Fix64::OnePointFive, 6144},
        {"Two", Fix64::Two, 8192},
        {"Three", Fix64::Three, 12288},
        {"Four", Fix64::Four, 16384},
        {"Hunderd", Fix64::Hunderd, 409600},
        {"Zero", Fix64::Zero, 0},
        {"PI", Fix64::PI, 12868},
        {"PITimes2", Fix64::PITimes2, 25736},
        {"NegativeInfinity", Fix64::NegativeInfinity, -17592169267200},
        {"PositiveInfinity", Fix64::PositiveInfinity, (std::int64_t{1} << 44) - (std::int64_t{1} << 24)},
        {"Epsilon", Fix64::Epsilon, 0},
        {"MaxValue", Fix64::MaxValue, kMax},
    });
    // Epsilon has raw value 0, so it is equal to Zero and a test for "smaller than Epsilon" does
    // not find tiny positive values.
    EXPECT_FALSE(Fix64::Zero < Fix64::Epsilon);
    EXPECT_TRUE(Fix64::IsInfinity(Fix64::PositiveInfinity));
    EXPECT_TRUE(Fix64::IsInfinity(Fix64::NegativeInfinity));
    EXPECT_TRUE(Fix64::IsNegativeInfinity(Fix64::NegativeInfinity));
    EXPECT_FALSE(Fix64::IsPositiveInfinity(Fix64::NegativeInfinity));
    // The infinities are two ordinary raw values, plus and minus (2^44 - 2^24). MaxValue lies far
    // above the positive one and still does not count as infinite.
    EXPECT_FALSE(Fix64::IsInfinity(Fix64::MaxValue));
}

// Integers are shifted left by 12 and wrap: 2^52 becomes 2^64, which is 0. Floating values are
// multiplied by 4096 and cut toward zero, so 0.1 gives 409.6 and then 409, and -0.1 gives -409.
// Finite products out of range clamp to the nearer end, but an infinite product gives kMin for
// both signs, and NaN gives 0. 3.0e38f is finite itself, yet its product overflows a float and
// counts as infinite.
TEST(Fix64Test, ConversionsIntoFix64)
{
    const float inf = std::numeric_limits<float>::infinity();
    const double dinf = std::numeric_limits<double>::infinity();
    CheckRawCases({
        {"int 3", Fix64(3), 12288},
        {"int -1", Fix64(-1), -4096},
        {"int64 wraps modulo 2^64", Fix64(std::int64_t{1} << 52), 0},
        {"int64 high bits lost", Fix64((std::int64_t{1} << 51) + 1), kMin + 4096},
        {"float 0.1", Fix64(0.1f), 409},
        {"float -0.1", Fix64(-0.1f), -409},
        {"float 0.008", Fix64(0.008f), 32},
        {"float 1.5", Fix64(1.5f), 6144},
        {"float +inf gives the most negative raw", Fix64(inf), kMin},
        {"float product overflowing to +inf", Fix64(3.0e38f), kMin},
        {"float -inf", Fix64(-inf), kMin},
        {"float NaN", Fix64(std::numeric_limits<float>::quiet_NaN()), 0},
        {"float beyond the range clamps to max", Fix64(3.0e15f), kMax},
        {"float beyond the range clamps to min", Fix64(-3.0e15f), kMin},
        {"double 0.1", Fix64(0.1), 409},
        {"double -2.75", Fix64(-2.75), -11264},
        {"double +inf", Fix64(dinf), kMin},
        {"double product overflowing to +inf", Fix64(std::numeric_limits<double>::max()), kMin},
        {"double beyond the range clamps to max", Fix64(1.0e300), kMax},
        {"double beyond the range clamps to min", Fix64(-1.0e300), kMin},
        {"double NaN", Fix64(std::numeric_limits<double>::quiet_NaN()), 0},
        {"FromRaw", Fix64::FromRaw(-5), -5},
    });
}

TEST(Fix64Test, ConversionsOutOfFix64)
{
    // The two integer conversions differ for negative values: -1.5 becomes -1 as a 32-bit integer
    // (cut toward zero) and -2 as a 64-bit one (rounded down).
    EXPECT_EQ(static_cast<std::int32_t>(R(-6144)), -1);
    EXPECT_EQ(static_cast<std::int64_t>(R(-6144)), -2);
    EXPECT_EQ(static_cast<std::int32_t>(R(6144)), 1);
    EXPECT_EQ(static_cast<std::int64_t>(R(6144)), 1);
    // Through single precision: 5000.999755859375 rounds up to 5001 first.
    EXPECT_EQ(static_cast<std::int32_t>(R(20484095)), 5001);
    // Values outside the 32-bit range stop at its ends instead of wrapping.
    EXPECT_EQ(static_cast<std::int32_t>(Fix64::MaxValue), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(static_cast<std::int32_t>(R(kMin)), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(static_cast<float>(R(1)), 0.000244140625f);
    // raw 2^24 + 1 rounds to 2^24 in single precision (ties to even).
    EXPECT_EQ(static_cast<float>(R((1 << 24) + 1)), 4096.0f);
    EXPECT_EQ(static_cast<double>(R((1 << 24) + 1)), 4096.000244140625);
    EXPECT_EQ(static_cast<double>(R(-2048)), -0.5);

    EXPECT_EQ(Fix64::FloorToInt(R(-6144)), -2);
    EXPECT_EQ(Fix64::CeilToInt(R(-6144)), -1);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. One raw step
    // past the half, as in -6145 (just below -1.5), rounds away to -2.
    EXPECT_EQ(Fix64::RoundToInt(Fix64(2.5f)), 2);
    EXPECT_EQ(Fix64::RoundToInt(Fix64(3.5f)), 4);
    EXPECT_EQ(Fix64::RoundToInt(Fix64(-2.5f)), -2);
    EXPECT_EQ(Fix64::RoundToInt(R(-6145)), -2);
    EXPECT_EQ(Fix64::RoundToInt(Fix64::MaxValue), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Fix64::Round(Fix64(2.5f)), 2.0);
    EXPECT_EQ(Fix64::Round(Fix64(-3.5f)), -4.0);
    EXPECT_EQ(Fix64::Round(R(2049)), 1.0);
    // A tiny negative value rounds to negative zero, which compares equal to 0.0, so the sign has
    // to be tested by itself.
    EXPECT_TRUE(std::signbit(Fix64::Round(R(-1))));
}

// Arithmetic wraps modulo 2^64: MaxValue plus 4096 raw steps lands on kMin + 4095. Shift counts
// use their low six bits, so 65 acts as 1, 64 as 0 and -1 as 63. Negating kMin gives kMin again,
// because 2^63 has no positive form in 64 bits.
TEST(Fix64Test, AddSubtractNegateShiftWrap)
{
    CheckRawCases({
        {"add", R(5) + R(7), 12},
        {"add wraps", Fix64::MaxValue + Fix64::One, kMin + 4095},
        {"subtract wraps", R(kMin) - R(1), kMax},
        {"negate", -R(6144), -6144},
        {"negate the most negative wraps", -R(kMin), kMin},
        {"right shift keeps the sign", R(-8) >> 1, -4},
        {"right shift by 64 is by 0", R(-8) >> 64, -8},
        {"left shift modulo 64", R(1) << 65, 2},
        {"left shift by -1 is by 63", R(1) << -1, kMin},
        {"left shift wraps", R(3) << 63, kMin},
        {"compound add",
         [] {
             Fix64 f = Fix64::One;
             // The integer 2 is converted before it is added, so this adds 8192 raw and not 2.
             f += 2;
             return f;
         }(),
         12288},
        {"compound multiply",
         [] {
             Fix64 f = Fix64::Two;
             f *= Fix64::OnePointFive;
             return f;
         }(),
         12288},
    });
}

// The product keeps its low 64 bits and is then shifted right by 12, which rounds down: -6144 * 3
// is -18432, and a 4096th of that is -4.5, so the result is -5. 2^40 * 2^40 is 2^80, whose low 64
// bits are 0. 2^31 * 2^32 is 2^63, which reads as kMin before the shift.
TEST(Fix64Test, MultiplyRoundsTowardMinusInfinity)
{
    CheckRawCases({
        {"raw 1 x raw 1", R(1) * R(1), 0},
        {"raw -1 x raw 1", R(-1) * R(1), -1},
        {"1.5 x 2", Fix64::OnePointFive * Fix64::Two, 12288},
        {"-1.5 x raw 3", R(-6144) * R(3), -5},
        {"low 64 bits of the product only", R(std::int64_t{1} << 40) * R(std::int64_t{1} << 40), 0},
        {"product beyond 2^63 wraps negative", R(std::int64_t{1} << 31) * R(std::int64_t{1} << 32), kMin >> 12},
    });
}

// The dividend is shifted left by 12 first and the quotient is cut toward zero, unlike the
// product: -One / Three is -16777216 / 12288, which gives -1365. The shift can wrap, so 2^52
// becomes 0. Dividing by zero gives 0 and a remainder by zero gives the dividend, so neither
// raises an error. The rows with raw -1 cover quotients that do not fit in 64 bits.
TEST(Fix64Test, DivideAndRemainder)
{
    CheckRawCases({
        // The division rule: (4096 << 12) / 3. One / Three is the 1365 case.
        {"raw 4096 / raw 3", R(4096) / R(3), 5592405},
        {"raw -4096 / raw 3", R(-4096) / R(3), -5592405},
        {"One / Three", Fix64::One / Fix64::Three, 1365},
        {"-One / Three truncates toward zero", -Fix64::One / Fix64::Three, -1365},
        {"divide by zero gives zero", Fix64(7) / Fix64::Zero, 0},
        {"most negative dividend / raw -1", R(kMin >> 12) / R(-1), kMin},
        {"dividend shift wraps", R(std::int64_t{1} << 52) / Fix64::One, 0},
        {"int divisor", Fix64(9) / 2, 18432},
        {"int dividend", 1 / Fix64::Four, 1024},
        {"remainder keeps the sign of a", R(-7) % R(3), -1},
        {"remainder by a negative", R(7) % R(-3), 1},
        {"remainder by zero gives a", R(-7) % Fix64::Zero, -7},
        {"most negative remainder raw -1", R(kMin) % R(-1), 0},
    });
}

TEST(Fix64Test, MixedOperandsConvertFirst)
{
    CheckRawCases({
        {"Fix64 + int", Fix64::One + 2, 12288},
        {"int - Fix64", 1 - Fix64::OnePointFive, -2048},
        {"Fix64 x float", Fix64::Two * 0.1f, 818},
        {"float x Fix64", 0.1f * Fix64::Two, 818},
        {"Fix64 / double", Fix64::One / 0.5, 8192},
        {"double - Fix64", 2.25 - Fix64::One, 5120},
    });
    EXPECT_TRUE(Fix64::OnePointFive > 1);
    EXPECT_TRUE(Fix64::OnePointFive < 2);
    // The 0.1f is converted to raw 409 first, so 409 is equal to it, not smaller, and 408 is the
    // first value below.
    EXPECT_FALSE(R(409) < 0.1f);
    EXPECT_TRUE(R(408) < 0.1f);
    EXPECT_TRUE(Fix64::One > 0.5f);
}

TEST(Fix64Test, ComparisonsEqualityHash)
{
    EXPECT_TRUE(R(3) == R(3));
    EXPECT_TRUE(R(3) != R(4));
    EXPECT_TRUE(R(-3) < R(3));
    EXPECT_TRUE(R(3) >= R(3));
    EXPECT_TRUE(Fix64::One.Equals(Fix64(1)));
    EXPECT_EQ(R(5).CompareTo(R(9)), -1);
    EXPECT_EQ(R(9).CompareTo(R(9)), 0);
    EXPECT_EQ(R(9).CompareTo(R(5)), 1);
    // The hash combines the low and high 32 bits with exclusive or: low 2 and high 1 give 3, and
    // the two equal halves of raw -1 cancel to 0.
    EXPECT_EQ(R((std::int64_t{1} << 32) + 2).GetHashCode(), 3);
    EXPECT_EQ(R(-1).GetHashCode(), 0);
    EXPECT_EQ(R(0x7FFFFFFF00000000).GetHashCode(), 0x7FFFFFFF);

    // A minimum search that starts from MaxValue finds the smallest candidate.
    Fix64 best = Fix64::MaxValue;
    // The candidates include kMax - 1, the largest value still below MaxValue, and a negative one,
    // so the search must work right up to its starting value and across zero.
    for (std::int64_t raw : {kMax - 1, std::int64_t{5}, std::int64_t{-3}, std::int64_t{9}}) {
        EXPECT_TRUE(Fix64::MaxValue > R(raw));
        best = Fix64::Min(best, R(raw));
    }
    EXPECT_EQ(best, R(-3));
}

// Floor goes down for negative values as well, so -1.5 becomes -2. Ceiling moves up as soon as one
// raw step is present: 4097 gives 8192, while a whole number stays as it is. The magnitude of kMin
// does not fit and comes back unchanged, so a result of Abs can still be negative.
TEST(Fix64Test, SignAbsFloorCeilingMinMaxClamp)
{
    EXPECT_EQ(Fix64::Sign(R(-7)), -1);
    EXPECT_EQ(Fix64::Sign(Fix64::Zero), 0);
    EXPECT_EQ(Fix64::Sign(R(7)), 1);
    CheckRawCases({
        {"Abs", Fix64::Abs(R(-6144)), 6144},
        {"Abs of the most negative is unchanged", Fix64::Abs(R(kMin)), kMin},
        {"Floor -1.5", Fix64::Floor(R(-6144)), -8192},
        {"Floor 1.5", Fix64::Floor(R(6144)), 4096},
        {"Ceiling -1.5", Fix64::Ceiling(R(-6144)), -4096},
        {"Ceiling 1.0001", Fix64::Ceiling(R(4097)), 8192},
        {"Ceiling whole", Fix64::Ceiling(Fix64::Two), 8192},
        {"Min", Fix64::Min(R(3), R(-3)), -3},
        {"Max", Fix64::Max(R(3), R(-3)), 3},
        {"Clamp below", Fix64::Clamp(R(-9), R(0), R(5)), 0},
        {"Clamp above", Fix64::Clamp(R(9), R(0), R(5)), 5},
        {"Clamp inside", Fix64::Clamp(R(4), R(0), R(5)), 4},
        {"Clamp01 below", Fix64::Clamp01(R(-1)), 0},
        {"Clamp01 above", Fix64::Clamp01(R(4097)), 4096},
    });
}

// Lerp cuts each of its two products: between raw 3 and raw 5 at one half they are 1 and 2, so the
// sum is 3 and not the midpoint 4. Lerp accepts a factor outside 0 to 1, while InverseLerp and
// SmoothStep clamp. SmoothStep at a quarter is 0.0625 * 2.5 = 0.15625, which over a span of 16 is
// 2.5, or raw 10240.
TEST(Fix64Test, InterpolationAndPow)
{
    CheckRawCases({
        {"Lerp half", Fix64::Lerp(Fix64::Zero, Fix64(10), Fix64::ZeroPointFive), 20480},
        {"Lerp is not clamped", Fix64::Lerp(Fix64::Zero, Fix64(10), Fix64::Two), 81920},
        {"Lerp truncates each product", Fix64::Lerp(R(3), R(5), R(2048)), 3},
        {"InverseLerp of equal ends", Fix64::InverseLerp(Fix64::One, Fix64::One, Fix64(7)), 0},
        {"InverseLerp inside", Fix64::InverseLerp(Fix64::Zero, Fix64(10), Fix64(5)), 2048},
        {"InverseLerp clamps", Fix64::InverseLerp(Fix64::Zero, Fix64(10), Fix64(20)), 4096},
        {"SmoothStep half", Fix64::SmoothStep(Fix64::Zero, Fix64::One, Fix64::ZeroPointFive), 2048},
        {"SmoothStep quarter", Fix64::SmoothStep(Fix64::Zero, Fix64(16), R(1024)), 10240},
        {"SmoothStep clamps t", Fix64::SmoothStep(Fix64::Zero, Fix64(16), Fix64::Two), 65536},
        {"Pow (x, 1)", Fix64::Pow(R(12345), 1), 12345},
        {"Pow (Two, 3)", Fix64::Pow(Fix64::Two, 3), 32768},
        {"Pow (Two, 10)", Fix64::Pow(Fix64::Two, 10), 1024 * 4096},
        {"Pow (1.5, 2)", Fix64::Pow(Fix64::OnePointFive, 2), 9216},
        // Exponents below 1 would recurse forever: 0 gives One, below 0 the reciprocal.
        {"Pow (x, 0)", Fix64::Pow(R(12345), 0), 4096},
        {"Pow (Two, -2)", Fix64::Pow(Fix64::Two, -2), 1024},
        {"Pow (Two, -1)", Fix64::Pow(Fix64::Two, -1), 2048},
    });
    // The most negative exponent must terminate too (its magnitude does not fit in int32).
    EXPECT_EQ(Fix64::Pow(Fix64::One, std::numeric_limits<std::int32_t>::min()), Fix64::One);
}

// The root of a raw value r is the integer root of r * 4096: raw 1 gives the root of 4096, which
// is 64, and Two gives 5792, cut from about 5792.6. With zero steps the starting estimate comes
// back, here (36864 + 4096) / 2 = 20480. The largest argument that still shifts without wrapping
// is 2^51 - 1.
TEST(Fix64Test, SqrtWorkedExamples)
{
    CheckRawCases({
        {"One", Fix64::Sqrt(Fix64::One), 4096},
        {"Two", Fix64::Sqrt(Fix64::Two), 5792},
        {"raw 1", Fix64::Sqrt(R(1)), 64},
        {"Hunderd", Fix64::Sqrt(Fix64::Hunderd), 40960},
        {"Zero", Fix64::Sqrt(Fix64::Zero), 0},
        {"25", Fix64::Sqrt(Fix64(25)), 20480},
        // 16 steps do not converge from (f + 1) / 2: every client gets 31638.66.
        {"1000000000 is not fully converged", Fix64::Sqrt(Fix64(1000000000)), 129591953},
        {"zero steps keep the estimate", Fix64::Sqrt(Fix64(9), 0), (9 * 4096 + 4096) >> 1},
        {"largest argument that shifts", Fix64::Sqrt(R((std::int64_t{1} << 51) - 1)), 17358454432},
    });
    // The step count switches at 100 and 1000.
    EXPECT_EQ(Fix64::Sqrt(Fix64(100)), Fix64::Sqrt(Fix64(100), 8));
    // 1000 itself still takes 12 steps; one raw step more, 4096001, is the first argument to take
    // 16.
    EXPECT_EQ(Fix64::Sqrt(Fix64(1000)), Fix64::Sqrt(Fix64(1000), 12));
    EXPECT_EQ(Fix64::Sqrt(R(4096001)), Fix64::Sqrt(R(4096001), 16));
}

TEST(Fix64Test, SqrtAnswersWhatEveryStepOfTheCountAnswers)
{
    // The step loop stops at a fixed point; the answers must be those of all
    // the steps, also where the estimate swings between r and r + 1 (the
    // shifted argument one below a square) and where it never converges.
    const auto allSteps = [](std::int64_t v, std::int32_t steps) {
        const std::int64_t shifted = v << 12;
        std::int64_t g = (v + 4096) >> 1;
        for (std::int32_t i = 0; i < steps; ++i)
            g = (shifted / g + g) >> 1;
        return g;
    };
    // Collects three kinds of argument: each small raw value, the neighbours of squares at growing
    // sizes, and a repeatable random spread.
    std::vector<std::int64_t> args;
    for (std::int64_t v = 1; v < 70000; ++v)
        args.push_back(v);
    for (std::int64_t r = 64; r < (std::int64_t{1} << 31); r = r * 5 / 4 + 7) {
        // The root r stays below 2^31, so the square stays below 2^62 and fits. Shifting it right
        // by 12 turns it back into an argument whose shifted value lies near that square.
        const std::int64_t square = r * r;
        for (std::int64_t d = -2; d <= 2; ++d)
            if (const std::int64_t v = (square + d) >> 12; v > 0)
                args.push_back(v);
    }
    // A fixed seed makes the sequence the same in each run, so a failing argument can be found
    // again. The unsigned multiplication may wrap without undefined behaviour.
    std::uint64_t x = 0x5EEDULL;
    for (int i = 0; i < 200000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low five bits choose a shift of 13 to 44, which leaves at most 51 down to 20 bits.
        // This spreads the arguments over many sizes instead of crowding them near the top, and
        // the mask keeps them below 2^51.
        args.push_back(static_cast<std::int64_t>(x >> (13 + (x & 31))) & ((std::int64_t{1} << 51) - 1));
    }
    std::int32_t swinging = 0;
    for (const std::int64_t v : args) {
        if (v <= 0)
            continue;
        for (const std::int32_t steps : {0, 1, 3, 8, 12, 16}) {
            ASSERT_EQ(Fix64::Sqrt(R(v), steps).RawValue(), allSteps(v, steps)) << v << " in " << steps << " steps";
        }
        // Forty steps are enough to settle even the largest argument, whose estimate starts near
        // 2^50 with a root near 2^31.5. A different answer after one step more therefore means
        // that the estimate swings. Raw 1023 does: its shifted value 4190208 is 2047 * 2047 - 1,
        // and the estimates alternate between 2046 and 2047.
        const std::int64_t g = allSteps(v, 40);
        swinging += allSteps(v, 41) != g ? 1 : 0;
    }
    // Guards the test itself: without a swinging argument the hardest case would go unchecked and
    // the test would still pass.
    EXPECT_GT(swinging, 0);
}

TEST(Fix64Test, SqrtGivesTheBitsOfItsFixedStepsEverywhere)
{
    // Below raw 2^31 the root comes from the hardware square root; its bits
    // must be those of the fixed steps. Every argument below 2^21, every
    // argument whose shifted value is one below a square (the steps swing
    // there), the neighbours of the band and hardware limits and of many
    // squares, and a spread over the whole range that shifts. Every argument
    // below 2^31: bench_FixedPointExact.
    std::vector<std::int64_t> args;
    for (std::int64_t v = 1; v < (std::int64_t{1} << 21); ++v)
        args.push_back(v);
    // shifted + 1 = k * k with shifted a multiple of 4096: k = 2048 m +- 1.
    for (std::int64_t m = 1; m < 1'500'000; ++m)
        for (const std::int64_t k : {2048 * m - 1, 2048 * m + 1})
            args.push_back(
                static_cast<std::int64_t>((static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(k) - 1) >> 12));
    // The first two are 100 and 1000 in raw form, where the number of steps changes;
    // kExactRootLimit is where the way of finding the root changes. Three values on either side
    // show that neither change shifts a result.
    for (const std::int64_t edge :
         {std::int64_t{409600}, std::int64_t{4096000}, Fix64::kExactRootLimit, std::int64_t{1} << 30})
        for (std::int64_t d = -3; d <= 3; ++d)
            args.push_back(edge + d);
    // The shift applies to the product, before d is added. The smallest r gives 1, so some
    // arguments come out as zero or below and are skipped in the loop below.
    for (std::int64_t r = 64; r < (std::int64_t{1} << 25); r = r * 9 / 8 + 3)
        for (std::int64_t d = -2; d <= 2; ++d)
            args.push_back((r * r >> 12) + d);
    std::uint64_t x = 0xFACE5EEDULL;
    for (int i = 0; i < 1'000'000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        args.push_back(static_cast<std::int64_t>(x >> (13 + (x & 31))) & ((std::int64_t{1} << 51) - 1));
    }
    std::int64_t swinging = 0;
    for (const std::int64_t v : args) {
        // Arguments from 2^51 up fail by design and belong to SqrtFailures, so they are left out
        // here.
        if (v <= 0 || v >= (std::int64_t{1} << 51))
            continue;
        ASSERT_EQ(Fix64::Sqrt(R(v)).RawValue(), Fix64::SqrtBySteps(R(v)).RawValue()) << v;
        const std::int64_t root = Fix64::SqrtBySteps(R(v)).RawValue();
        // Counts results whose square is above the shifted argument, which means that the steps
        // ended one above the true root. Raw 1023 is one: after eight steps the estimate is 2047,
        // whose square 4190209 exceeds 4190208. A plain hardware root cut to an integer would give
        // 2046 there.
        swinging += v < Fix64::kExactRootLimit && root * root > (v << 12) ? 1 : 0;
    }
    // The swinging arguments where the steps end one above the root are met.
    EXPECT_GT(swinging, 300);
}

// Negative arguments and those from 2^51 up fail with the same kind of error, so the message tells
// them apart. 2^51 shifted by 12 is 2^63 and reads as negative, while 2^52 + 12345 wraps to a
// small positive number, so a check on the sign of the shifted value would miss it.
TEST(Fix64Test, SqrtFailures)
{
    ExpectFailure([] { (void)Fix64::Sqrt(R(-1)); }, FixedPointError::Arithmetic, "sqrt error");
    ExpectFailure([] { (void)Fix64::Sqrt(R(kMin)); }, FixedPointError::Arithmetic, "sqrt error");
    // Arguments whose shift by 12 wraps would give a garbage root (negative or
    // positive): they fail with "Overflow".
    ExpectFailure([] { (void)Fix64::Sqrt(R(std::int64_t{1} << 51)); }, FixedPointError::Arithmetic, "Overflow");
    ExpectFailure([] { (void)Fix64::Sqrt(R((std::int64_t{1} << 52) + 12345)); }, FixedPointError::Arithmetic,
                  "Overflow");
    ExpectFailure([] { (void)Fix64::Sqrt(Fix64::MaxValue); }, FixedPointError::Arithmetic, "Overflow");
}

// The expected values are the table's own and not the true sine: PI gives 214 and One gives 3434,
// where the true value is near 3447. An angle is reduced only when it is beyond PITimes2, so 25736
// stays and 25737 becomes 1. Negative angles are brought into the positive turn: -4096 becomes
// 21640, which falls on another table step, so Sin(-x) is not -Sin(x). Tan with a zero cosine
// gives 0 through the division rule.
TEST(Fix64Test, SineIsACoarseTableLookup)
{
    std::vector<RawCase> cases = {
        {"Zero", Fix64::Sin(Fix64::Zero), 0},
        {"raw 40", Fix64::Sin(R(40)), 0},
        {"raw 82", Fix64::Sin(R(82)), 0},
        {"raw 409", Fix64::Sin(R(409)), 0},
        {"raw 410", Fix64::Sin(R(410)), 357},
        {"One", Fix64::Sin(Fix64::One), 3434},
        {"half PI", Fix64::Sin(R(6434)), 4086},
        {"PI", Fix64::Sin(Fix64::PI), 214},
        {"PITimes2 stays unreduced", Fix64::Sin(Fix64::PITimes2), -357},
        {"PITimes2 + 1 reduces to 1", Fix64::Sin(R(25737)), 0},
        {"-One falls on another coarse step", Fix64::Sin(-Fix64::One), -3616},
        {"-PITimes2 reduces to 0", Fix64::Sin(-Fix64::PITimes2), 0},
        {"a large negative angle", Fix64::Sin(R(-25736 * 1000 - 4096)), -3616},
        {"the most negative raw", Fix64::Sin(R(kMin)), Fix64::Sin(R(kMin % 25736 + 25736)).RawValue()},
        {"Cos Zero", Fix64::Cos(Fix64::Zero), 4086},
        {"Cos PI", Fix64::Cos(Fix64::PI), -4095},
        {"Tan Zero", Fix64::Tan(Fix64::Zero), 0},
        {"Tan One", Fix64::Tan(Fix64::One), (std::int64_t{3434} << 12) / Fix64::Cos(Fix64::One).RawValue()},
        // Cos(raw -6335) is Sin(raw 100), a zero table entry.
        {"Tan with a zero cosine", Fix64::Tan(R(-6335)), 0},
    };
    // These 41 raw angles give 35, while raw 40 before them and raw 82 after them give 0. The
    // result therefore rises and falls again, and a lookup made smoother here would change the
    // bits.
    for (std::int64_t r = 41; r <= 81; ++r) {
        cases.push_back({"raw 41..81 interpolates to 35", Fix64::Sin(R(r)), 35});
    }
    CheckRawCases(cases);
}

// The small errors are part of the result: Asin of Zero is 1, so Acos of Zero is 6434 - 1 = 6433,
// and Atan2 (0, -1) is 12868 - 1 = 12867. Atan2 (-1, -1) is -(12868 - 3199) = -9669. One degree
// gives 69, which is what dividing by 180 first yields: 4096 / 180 is cut to 22, and 22 * 12868 /
// 4096 to 69.
TEST(Fix64Test, ArcFunctions)
{
    CheckRawCases({
        {"Asin Zero", Fix64::Asin(Fix64::Zero), 1},
        {"Asin One", Fix64::Asin(Fix64::One), 6434},
        {"Asin -One", Fix64::Asin(-Fix64::One), -6434},
        {"Acos One", Fix64::Acos(Fix64::One), 0},
        {"Acos Zero", Fix64::Acos(Fix64::Zero), 6433},
        {"Atan One", Fix64::Atan(Fix64::One), 3199},
        {"Atan -One", Fix64::Atan(-Fix64::One), -3199},
        {"Atan2 (0, 0)", Fix64::Atan2(Fix64::Zero, Fix64::Zero), 0},
        {"Atan2 (1, 0)", Fix64::Atan2(Fix64::One, Fix64::Zero), 6434},
        {"Atan2 (-1, 0)", Fix64::Atan2(-Fix64::One, Fix64::Zero), -6434},
        {"Atan2 (0, 1)", Fix64::Atan2(Fix64::Zero, Fix64::One), 1},
        {"Atan2 (0, -1)", Fix64::Atan2(Fix64::Zero, -Fix64::One), 12867},
        {"Atan2 (-1, -1)", Fix64::Atan2(-Fix64::One, -Fix64::One), -9669},
        {"Atan2 (1, 1)", Fix64::Atan2(Fix64::One, Fix64::One), 3199},
        {"Deg2Rad 90", Fix64::Deg2Rad(Fix64(90)), 6434},
        {"Deg2Rad 1", Fix64::Deg2Rad(Fix64::One), 69},
        {"Rad2Deg PI", Fix64::Rad2Deg(Fix64::PI), 180 * 4096},
    });
}

// The message shows the magnitude, so -1.5 is reported as 1.5, and Acos reports its bad input
// under the name of Asin. One raw step above One is already refused.
TEST(Fix64Test, ArcSineFailures)
{
    ExpectFailure([] { (void)Fix64::Asin(Fix64(1.5f)); }, FixedPointError::Arithmetic, "Bad Asin Input:1.5");
    ExpectFailure([] { (void)Fix64::Asin(Fix64(-1.5f)); }, FixedPointError::Arithmetic, "Bad Asin Input:1.5");
    ExpectFailure([] { (void)Fix64::Acos(R(4097)); }, FixedPointError::Arithmetic, "Bad Asin Input:1.000244140625");
    ExpectFailure([] { (void)Fix64::Asin(Fix64(123456)); }, FixedPointError::Arithmetic, "Bad Asin Input:123456");
    // The magnitude of the most negative raw is 2^51 in value, not negative.
    ExpectFailure([] { (void)Fix64::Asin(R(kMin)); }, FixedPointError::Arithmetic,
                  "Bad Asin Input:2.251799813685248E+15");
}

// 3037000499 is the largest integer whose square fits in a signed 64-bit value. In Atan2 the ratio
// of 182 units to raw 1 is 182 * 2^24 = 3053453312, just beyond that limit, while 181 * 2^24 =
// 3036676096 is still below it.
TEST(Fix64Test, NearlyVerticalRatiosTakeTheAxisValue)
{
    // Largest ratio whose square fits: the ordinary path, which does not fail.
    EXPECT_NO_THROW((void)Fix64::Atan(R(3037000499)));
    EXPECT_NO_THROW((void)Fix64::Atan(R(-3037000499)));
    CheckRawCases({
        // Beyond it the square wraps; the axis value replaces "sqrt error".
        {"Atan just beyond", Fix64::Atan(R(3037000500)), 6434},
        {"Atan just beyond, negative", Fix64::Atan(R(-3037000500)), -6434},
        {"Atan of the most negative", Fix64::Atan(R(kMin)), -6434},
        // dz = 182 units over dx = 1 raw step.
        {"Atan2 (182, raw 1)", Fix64::Atan2(Fix64(182), R(1)), 6434},
        {"Atan2 (-182, raw 1)", Fix64::Atan2(Fix64(-182), R(1)), -6434},
        {"Atan2 (182, raw -1)", Fix64::Atan2(Fix64(182), R(-1)), 6434},
        {"Atan2 (-182, raw -1)", Fix64::Atan2(Fix64(-182), R(-1)), -6434},
        // Below the limit results are unchanged: 181 units over raw 1.
        {"Atan2 (181, raw 1)", Fix64::Atan2(Fix64(181), R(1)), Fix64::Atan(Fix64(181) / R(1)).RawValue()},
    });
}

TEST(Fix64Test, AtanTableGivesTheBitsOfTheChain)
{
    // Every ratio the table answers, both signs, and past both of its ends,
    // against the chain of roots; Atan2 against a literal copy of that chain
    // for all signs (the mirrored quadrants go through Abs). Every ratio up to
    // the square's limit: bench_FixedPointExact.
    for (std::int64_t r = -Fix64::kAtanTableSize - 3; r <= Fix64::kAtanTableSize + 3; ++r)
        ASSERT_EQ(Fix64::Atan(R(r)).RawValue(), Fix64::AtanByRoots(R(r)).RawValue()) << r;
    // For a negative x the angle is mirrored: the chain takes the magnitude of the ratio,
    // subtracts its angle from PI and gives the result the sign of y. A y of zero counts as
    // positive.
    const auto chain = [](Fix64 y, Fix64 x) {
        const Fix64 ratio = y / x;
        const Fix64 t = Fix64::AtanByRoots(x.RawValue() > 0 ? ratio : Fix64::Abs(ratio));
        if (x.RawValue() > 0)
            return t;
        return y.RawValue() < 0 ? -(Fix64::PI - t) : Fix64::PI - t;
    };
    // The divisors range from one raw step to about thirty units, so the ratios fall both inside
    // and outside the table. The step of 997 keeps the number of comparisons small while varying
    // the remainders.
    for (const std::int64_t x : {1, 7, 4096, 40000, -1, -4096, -123457})
        for (std::int64_t y = -300000; y <= 300000; y += 997)
            ASSERT_EQ(Fix64::Atan2(R(y), R(x)).RawValue(), chain(R(y), R(x)).RawValue()) << y << " / " << x;
    // Literal values the table must hold: 45 degrees, zero and its neighbours.
    CheckRawCases({
        {"Atan raw 0", Fix64::Atan(R(0)), 1},
        {"Atan One from the table", Fix64::Atan(Fix64::One), 3199},
        {"Atan -One from the table", Fix64::Atan(-Fix64::One), -3199},
    });
}

// Without a format the exact decimal value is printed, up to twelve places, since a raw step is
// 1/4096. The F and N forms round halves away from zero, so 2.5 gives "3" while RoundToInt gives
// 2. A carry can lengthen the number: raw 40959 is 9.99975... and prints as "10.000". G3 switches
// to an exponent because 1234.5 has four digits before the point, more than the three asked for.
TEST(Fix64Test, TextForms)
{
    struct TextCase {
        const char* name;
        std::string actual;
        const char* expected;
    };
    const std::vector<TextCase> cases = {
        {"1.5", R(6144).ToString(), "1.5"},
        {"-0.5", R(-2048).ToString(), "-0.5"},
        {"raw 1", R(1).ToString(), "0.000244140625"},
        {"zero", Fix64::Zero.ToString(), "0"},
        {"whole", Fix64(-42).ToString(), "-42"},
        {"max", Fix64::MaxValue.ToString(), "2251799813685247.999755859375"},
        {"most negative", R(kMin).ToString(), "-2251799813685248"},
        {"F2", R(6144).ToString("F2"), "1.50"},
        {"F default", R(6144).ToString("F"), "1.50"},
        {"F0 rounds half away from zero", Fix64(2.5).ToString("F0"), "3"},
        {"F0 negative", Fix64(-2.5).ToString("F0"), "-3"},
        {"F1 of a tiny negative has no sign", R(-1).ToString("F1"), "0.0"},
        {"F3 carries", R(40959).ToString("F3"), "10.000"},
        {"f14 pads", R(1).ToString("f14"), "0.00024414062500"},
        {"N2 groups", Fix64(1234567).ToString("N2"), "1,234,567.00"},
        {"N0 negative", Fix64(-1234).ToString("N0"), "-1,234"},
        {"G", R(-2048).ToString("G"), "-0.5"},
        {"G3", Fix64(1234.5).ToString("G3"), "1.23E+03"},
        {"G5", Fix64(1234.5).ToString("G5"), "1234.5"},
        {"G2 small", R(1).ToString("G2"), "0.00024"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // An unknown letter and a precision of 1000 are refused in the same way, instead of falling
    // back to the default form.
    ExpectFailure([] { (void)Fix64::One.ToString("X"); }, FixedPointError::Format, "Format specifier was invalid.");
    ExpectFailure([] { (void)Fix64::One.ToString("F1000"); }, FixedPointError::Format, "Format specifier was invalid.");
}

// The text is read as a whole 64-bit integer and then shifted left by 12. The shift may wrap
// without an error: 2^63 - 1 becomes -4096 and -2^63 becomes 0.
TEST(Fix64Test, Parse)
{
    CheckRawCases({
        {"integer", Fix64::Parse("42"), 42 * 4096},
        {"white space and sign", Fix64::Parse(" \t-7\n"), -7 * 4096},
        {"plus sign", Fix64::Parse("+3"), 12288},
        {"the shift wraps", Fix64::Parse("9223372036854775807"), -4096},
        {"most negative", Fix64::Parse("-9223372036854775808"), 0},
    });
    // Surrounding white space and one sign are accepted, but a fraction, a second sign, inner
    // white space or a hexadecimal prefix is not, although the type itself can hold 1.5.
    for (const char* bad : {"", " ", "+", "1.5", "12a", "--1", "1 2", "0x10"}) {
        SCOPED_TRACE(bad);
        ExpectFailure([bad] { (void)Fix64::Parse(bad); }, FixedPointError::Format,
                      "Input string was not in a correct format.");
    }
    // The first two are one past either end of the 64-bit range. Well-formed digits that do not
    // fit are reported as an overflow, not as a format error.
    for (const char* big : {"9223372036854775808", "-9223372036854775809", "99999999999999999999999"}) {
        SCOPED_TRACE(big);
        ExpectFailure([big] { (void)Fix64::Parse(big); }, FixedPointError::Overflow,
                      "Value was either too large or too small for an Int64.");
    }
}

// Compile-time use: the hot operations are constant expressions.
static_assert(Fix64::Sqrt(Fix64::Two).RawValue() == 5792);
// Repeats a value from the run-time tables, so that the compile-time path must give the same bits.
static_assert(Fix64::Sin(Fix64::One).RawValue() == 3434);
static_assert((Fix64::One / Fix64::Three).RawValue() == 1365);
// 0.95 * 4096 is about 3891.2, cut to 3891; conversion from float works at compile time too.
static_assert(Fix64(0.95f).RawValue() == 3891);

} // namespace
} // namespace LockStep

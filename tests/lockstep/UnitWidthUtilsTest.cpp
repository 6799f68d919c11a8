/*
 * Checks ground-plane polar coordinates, the width scale taken from an angle, and the angle memo
 * against exact raw Fix64 values. Raw 4096 is one unit, or one degree for angles, so a rounding
 * change of a single step fails. The polar tests build tables that one helper compares, distance
 * in x and angle in y, while the memo test uses the plain angle function as its reference.
 */
#include "TestSupport.h"

#include "lockstep/PolarAngleMemo.h"
#include "lockstep/UnitWidthUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace LockStep {
namespace {

FixVector3 V(std::int64_t x, std::int64_t y, std::int64_t z) { return {R(x), R(y), R(z)}; }

struct PolarCase {
    const char* name;
    FixVector2 actual;
    std::int64_t distance;
    std::int64_t angle;
};

void CheckPolarCases(const std::vector<PolarCase>& cases)
{
    for (const PolarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.x, R(c.distance));
        EXPECT_EQ(c.actual.y, R(c.angle));
    }
}

TEST(UnitWidthUtilsTest, PolarCoordinate)
{
    const FixVector3 o = FixVector3::Zero;
    // Angles turn from +x towards +z and keep the arctangent's rounding: +z is two raw steps under
    // 90 * 4096 = 368640, and -z is one step over 270 degrees. The +x value is 234682 * 1 >> 12 =
    // 57.
    CheckPolarCases({
        // Atan of zero is raw 1, so the +x axis is not exactly 0 degrees.
        {"+x", UnitWidthUtils::PolarCoordinate(o, FixVector3(1, 0, 0)), 4096, 57},
        {"+z", UnitWidthUtils::PolarCoordinate(o, FixVector3(0, 0, 1)), 4096, 368638},
        {"-x", UnitWidthUtils::PolarCoordinate(o, FixVector3(-1, 0, 0)), 4096, 737220},
        {"-z", UnitWidthUtils::PolarCoordinate(o, FixVector3(0, 0, -1)), 4096, 1105921},
        {"equal points", UnitWidthUtils::PolarCoordinate(FixVector3(5, 1, 5), FixVector3(5, 9, 5)), 0, 0},
        {"heights ignored", UnitWidthUtils::PolarCoordinate(FixVector3(0, 3, 0), FixVector3(3, -7, 4)), 20480,
         234682 * Fix64::Atan2(Fix64(4), Fix64(3)).RawValue() >> 12},
        // 182 units up over one raw step across: the axis value, not a failure.
        {"nearly vertical", UnitWidthUtils::PolarCoordinate(o, V(1, 0, 182 * 4096)), 182 * 4096, 368638},
        {"nearly vertical, down", UnitWidthUtils::PolarCoordinate(o, V(-1, 0, -182 * 4096)), 182 * 4096, 1105921},
    });
}

TEST(UnitWidthUtilsTest, WidthScale)
{
    struct Case {
        const char* name;
        Fix64 angle;
        CardType type;
        std::int64_t expected;
    };
    // The scale loses 32 raw steps per degree away from the nearer end of the x axis: 45 and 135
    // both give 4096 - 45 * 32 = 2656. Just below 90 the shift cuts the loss to 2879, giving 1217,
    // one step above the 1216 at 90.
    const std::vector<Case> cases = {
        {"0", Fix64::Zero, CardType::Soldier, 4096},
        {"180", Fix64(180), CardType::Hero, 4096},
        {"90", Fix64(90), CardType::Soldier, 1216},
        {"270", Fix64(270), CardType::Soldier, 1216},
        {"45", Fix64(45), CardType::Soldier, 2656},
        {"135", Fix64(135), CardType::Soldier, 2656},
        {"225", Fix64(225), CardType::Soldier, 2656},
        {"315", Fix64(315), CardType::Soldier, 2656},
        {"just below 90", R(368638), CardType::Soldier, 4096 - ((368638 * 32) >> 12)},
        {"building at 90", Fix64(90), CardType::Building, 4096},
        {"arsenal tower at 270", Fix64(270), CardType::ArsenalTower, 4096},
        {"tower is not exempt", Fix64(90), CardType::Tower, 1216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitWidthUtils::WidthScale(FixVector2(Fix64::One, c.angle), c.type), R(c.expected));
    }
}

TEST(UnitWidthUtilsTest, SpolarCoordinate)
{
    const FixVector3 o = FixVector3::Zero;
    const std::int64_t none = Fix64::NegativeInfinity.RawValue();
    // Only multiples of 45 degrees count, and their angles are exact, unlike PolarCoordinate's.
    // Other offsets, and points differing only in height, give distance 0 with angle
    // NegativeInfinity. The diagonal is sqrt(8) * 4096, cut to 11585.
    CheckPolarCases({
        {"diagonal", UnitWidthUtils::SpolarCoordinate(o, FixVector3(2, 0, 2)), 11585, 45 * 4096},
        {"not principal", UnitWidthUtils::SpolarCoordinate(o, FixVector3(2, 0, 1)), 0, none},
        {"equal points", UnitWidthUtils::SpolarCoordinate(o, FixVector3(0, 5, 0)), 0, none},
        {"+x", UnitWidthUtils::SpolarCoordinate(o, FixVector3(3, 0, 0)), 3 * 4096, 0},
        {"-x", UnitWidthUtils::SpolarCoordinate(o, FixVector3(-3, 0, 0)), 3 * 4096, 180 * 4096},
        {"+z", UnitWidthUtils::SpolarCoordinate(o, FixVector3(0, 0, 3)), 3 * 4096, 90 * 4096},
        {"-z", UnitWidthUtils::SpolarCoordinate(o, FixVector3(0, 0, -3)), 3 * 4096, 270 * 4096},
        {"135", UnitWidthUtils::SpolarCoordinate(o, FixVector3(-2, 0, 2)), 11585, 135 * 4096},
        {"225", UnitWidthUtils::SpolarCoordinate(o, FixVector3(-2, 0, -2)), 11585, 225 * 4096},
        {"315", UnitWidthUtils::SpolarCoordinate(o, FixVector3(2, 0, -2)), 11585, 315 * 4096},
    });
    EXPECT_EQ(UnitWidthUtils::SpolarCoordinate(o, FixVector3(2, 0, 2)).x,
              UnitWidthUtils::PolarCoordinate(o, FixVector3(2, 0, 2)).x);
}

} // namespace
} // namespace LockStep

namespace LockStep {
namespace {

TEST(PolarAngleMemo, AnswersWhatPolarAngleAnswers)
{
    // Repeats, offsets that share a slot, the zero offset (what a fresh slot
    // holds) and offsets along the axes.
    PolarAngleMemo memo;
    std::vector<std::pair<std::int64_t, std::int64_t>> offsets{{0, 0}, {0, 0}, {-4096, 0}, {0, 4096}, {1, -1}};
    std::uint64_t x = 0xA11E5ULL;
    for (int i = 0; i < 20000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        // dx and dz use separate 24-bit fields, centred on zero by subtracting 2^23. The remainder
        // keeps the sign, so both stay within -8999 to 8999 raw.
        const auto dx = static_cast<std::int64_t>(x >> 40) - (std::int64_t{1} << 23);
        const auto dz = static_cast<std::int64_t>((x >> 16) & 0xFFFFFF) - (std::int64_t{1} << 23);
        offsets.emplace_back(dx % 9000, dz % 9000);
        if (i % 3 == 0)
            offsets.emplace_back(offsets[static_cast<std::size_t>(i) / 2]);
    }
    // One memo serves the whole list, so an answer left in a slot by a different offset would show
    // up as a mismatch.
    for (const auto& [dx, dz] : offsets)
        ASSERT_EQ(memo.Angle(R(dx), R(dz)), UnitWidthUtils::PolarAngle(R(dx), R(dz))) << dx << ", " << dz;
}

} // namespace
} // namespace LockStep

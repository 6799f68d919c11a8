// Checks of values that peers and servers send.

#include "PacketTestSupport.h"

#include "packet/PacketChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Packet::RoundUnit;
using PacketTest::PacketLogCapture;

TEST(PacketChecks, Port)
{
    struct Case {
        std::int64_t port;
        std::optional<std::uint16_t> expected;
    };
    // Several rows would turn into valid ports if the value were narrowed before the range check:
    // 65536 + 7060 and -65536 + 7060 both become 7060 in 16 bits, and 2^32 + 80 becomes 80 in 32
    // bits.
    const Case cases[] = {
        {0, std::nullopt},
        {1, 1},
        {7060, 7060},
        {65535, 65535},
        {65536, std::nullopt},
        {65536 + 7060, std::nullopt},
        {-1, std::nullopt},
        {-65536 + 7060, std::nullopt},
        {std::numeric_limits<std::int32_t>::max(), std::nullopt},
        {std::numeric_limits<std::int32_t>::min(), std::nullopt},
        {std::int64_t{1} << 32 | 80, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(Packet::checkPort(c.port), c.expected);
    }
}

TEST(PacketChecks, BuildingPositionIndex)
{
    struct Case {
        std::uint8_t number;
        std::size_t positions;
        std::optional<std::size_t> expected;
    };
    // The number counts from 1 and the index from 0, so 4 of 4 gives index 3. Number 0 must be
    // refused, since 0 - 1 in an unsigned type wraps to a huge index; with no positions even
    // number 1 has no index.
    const Case cases[] = {
        {1, 4, 0},
        {3, 4, 2},
        {4, 4, 3},
        {5, 4, std::nullopt},
        {0, 4, std::nullopt},
        {1, 0, std::nullopt},
        {255, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " of " + std::to_string(c.positions));
        EXPECT_EQ(Packet::buildingPositionIndex(c.number, c.positions), c.expected);
    }
}

TEST(PacketChecks, JoystickIsClamped)
{
    // The smallest int32 has no positive counterpart in 32 bits, so a clamp that took the absolute
    // value first would fail on the last row.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0},
        {100, 100},
        {-100, -100},
        {101, 100},
        {-101, -100},
        {70, 70},
        {std::numeric_limits<std::int32_t>::max(), 100},
        {std::numeric_limits<std::int32_t>::min(), -100},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Packet::clampJoystick(in), out);
    }
}

TEST(PacketChecks, HeroScale)
{
    // Zero is what an unset proto3 float reads as, so it means normal size. -0.0f compares equal
    // to zero and gets the same answer. A NaN result would fail the row, because NaN equals
    // nothing.
    const std::pair<float, float> cases[] = {
        {0.0f, 1.0f},
        {-0.0f, 1.0f},
        {1.5f, 1.5f},
        {0.8f, 0.8f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Packet::heroScale(in), out);
    }
}

TEST(PacketChecks, RoundCards)
{
    using Units = std::vector<RoundUnit>;
    struct Case {
        const char* text;
        std::optional<Units> expected;
    };
    // An empty list is a valid answer and differs from nullopt, which means the text was refused.
    // Each inner array needs two whole numbers in int32 range; a third is ignored, so [102,3,9]
    // gives {102, 3}. Fractions, exponents, quoted numbers, leading zeros and trailing text refuse
    // the whole text.
    const Case cases[] = {
        {"[]", Units{}},
        {" [ ] ", Units{}},
        {"[[101,2]]", Units{{101, 2}}},
        {"[[101, 2], [102,3,9]]", Units{{101, 2}, {102, 3}}},
        {"\n[\t[ -5 , 0 ]\r]\n", Units{{-5, 0}}},
        {"[[2147483647,-2147483648]]", Units{{2147483647, -2147483648}}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"[", std::nullopt},
        {"[[101]]", std::nullopt},
        {"[[]]", std::nullopt},
        {"[101,2]", std::nullopt},
        {"[[101,2],]", std::nullopt},
        {"[[101,2]] x", std::nullopt},
        {"[[101,2.5]]", std::nullopt},
        {"[[101,1e2]]", std::nullopt},
        {"[[101,\"2\"]]", std::nullopt},
        {"[[101,02]]", std::nullopt},
        {"[[2147483648,1]]", std::nullopt},
        {"[[-2147483649,1]]", std::nullopt},
        {"[[99999999999999999999999,1]]", std::nullopt},
        {"[[1,2]][[3,4]]", std::nullopt},
        {"{\"a\":1}", std::nullopt},
        {"null", std::nullopt},
        {"[[1,-]]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Packet::parseRoundCards(c.text), c.expected);
    }
}

TEST(PacketChecks, BadRoundCardsGiveNoUnitsAndALogLine)
{
    // The capture must exist before roundUnits runs, or the line would go to the previous sink.
    PacketLogCapture log;
    Packet::TDRoundPacket round;
    round.set_id(4);
    // The second entry has one number, so the good pair {101, 2} before it is dropped too.
    round.set_cards("[[101,2],[7]]");
    EXPECT_TRUE(Packet::roundUnits(round).empty());
    // With no needle, count() matches every line, so this checks the total.
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.count("TDRoundPacket.cards of round 4"), 1);

    round.set_cards("[[101,2],[7,1]]");
    EXPECT_EQ(Packet::roundUnits(round), (std::vector<RoundUnit>{{101, 2}, {7, 1}}));
    round.set_cards("[]");
    EXPECT_TRUE(Packet::roundUnits(round).empty());
    EXPECT_EQ(log.count(), 1) << "valid texts log nothing";
}

} // namespace

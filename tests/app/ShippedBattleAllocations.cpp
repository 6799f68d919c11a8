// Once warm, the logic frames of each mode's shipped seed-1 battle, as
// `client battle` runs it, do not call the heap: the frame's own machinery
// (its frame record, the waiting operation records, the computer players'
// walks, traces, card choice and placement search, the world step's lists,
// the unit grid, the route search) reuses what it has or had room made for a
// battle's worth at the start; halos, buffs, bullets, skills and their
// nodes, hurt objects, units and their lists, lane paths, cards and the
// computer players' queues take recycled blocks, and the pools cut their
// chunks from one region taken at the battle's start, so a list or an object
// count reaching a new high (a dead unit stays readable until the battle's
// end; every cast of a halo skill raises one more halo) takes no heap call;
// the local player's command history has room for an hour of records from
// its set-up. The frame the battle ends in (its result records and message)
// is counted apart. In a binary of its own because it replaces the global
// operator new (tests/common/AllocationCounter.cpp) to count the calls.

#include "AllocationCounter.h"

#include "battle/core/GameData.h"
#include "runner/BattleRunner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using HotFix_Common::GameData;

// Frames before counting: the start wait, the first placements and fights.
constexpr std::int32_t kWarmFrames = 300;

// Each mode's battle allocated 5 to 16 times per warm frame before its frame
// machinery kept its lists, 0.02 to 0.12 before the pools' chunks came from
// one region and the card choice, cards, command history, grid, world step
// lists and skill lists kept or recycled theirs. Besides each mode's seed-1
// battle, three longer battles of other seeds: a node whose card level
// changes its bullet skin (1v1, seed 2), a player's frames without an
// operation (3v3, seed 13), more than 512 halos raised (2v2, seed 33).
struct Battle {
    const char* mode;
    std::uint32_t seed;
};
constexpr Battle kBattles[] = {{"1v1", 1}, {"2v2", 1}, {"3v3", 1},  {"3v3-treasure", 1},
                               {"td", 1},  {"1v1", 2}, {"3v3", 13}, {"2v2", 33}};

void PrintTo(const Battle& b, std::ostream* os) { *os << b.mode << " seed " << b.seed; }

class ShippedBattleAllocations : public ::testing::TestWithParam<Battle> {};

TEST_P(ShippedBattleAllocations, AWarmFrameAllocatesNothing)
{
    BattleRunner::Options options;
    options.seed = GetParam().seed;
    options.quiet = true;
    options.mode = GetParam().mode;
    std::int32_t frameBefore = 0;
    std::uint64_t allocationsBefore = 0;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::int64_t allocatingFrames = 0;
    std::string where; // the first frames that allocated, for the failure
    bool endedBefore = false;
    std::uint64_t endAllocations = 0;
    options.aroundStep = [&](bool after) {
        if (!after) {
            frameBefore = GameData::g_uGameLogicFrame;
            endedBefore = GameData::g_bBattleEnd.load();
            allocationsBefore = TestCommon::AllocationCount();
            return;
        }
        if (GameData::g_uGameLogicFrame == frameBefore || frameBefore <= kWarmFrames)
            return;
        const std::uint64_t n = TestCommon::AllocationCount() - allocationsBefore;
        // The frame the battle ends in builds its result records and the
        // result message, once: counted apart.
        if (!endedBefore && GameData::g_bBattleEnd.load()) {
            endAllocations += n;
            return;
        }
        ++frames;
        if (n == 0)
            return;
        allocations += n;
        if (++allocatingFrames <= 10)
            where += " frame " + std::to_string(GameData::g_uGameLogicFrame) + ": " + std::to_string(n) + ";";
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err), BattleRunner::kExitOk) << err.str();
    ASSERT_GT(frames, 300) << "the battle runs well past its warm-up";
    EXPECT_GT(endAllocations, 0u) << "the battle ended within the counted frames";
    EXPECT_EQ(allocations, 0u) << allocations << " allocations in " << allocatingFrames << " of " << frames
                               << " warm frames:" << where;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ShippedBattleAllocations, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<Battle>& info) {
                             std::string name = info.param.mode;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return "Mode_" + name +
                                 (info.param.seed == 1 ? "" : "_Seed_" + std::to_string(info.param.seed));
                         });

} // namespace

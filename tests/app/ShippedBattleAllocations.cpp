// The logic frames of each mode's shipped seed-1 battle, as `client battle`
// runs it, allocate little once warm: the frame's own machinery (its frame
// record, the waiting operation records, the heroes' treasure lists, the
// treasure order, the computer players' walks and traces, their card choice's
// counts and searches, their placement search, the release test's filters)
// reuses what it has; halos, their records on units, buffs, bullets, skills
// and their nodes, the hit lists of hurt objects, the level effects of units
// made, the computer players' treasure states, units themselves, lane path
// copies and a unit's short lists (its skills, each skill's root nodes, its
// pushes, contacts and route points, its buffs, the bullets flying at it and
// its stored effects with their contributors), a node's children, locked
// targets, pending hits and bullets, a line shot's exclusions and the effect
// lists of hurt objects come from recycled blocks, taken from the heap in
// growing chunks; buffs hold their effect values inline, skill nodes read
// their row's effects and bullet skin in place and their actions share target
// lists. A unit that dies stays readable
// until the battle's end, so what a unit made mid-battle builds is not handed
// on within the battle. What still allocates is what a frame makes or grows:
// the halo lists (every cast of a halo skill raises one more that lasts as
// long as its maker, so the halo list
// and the units' halo lists keep growing), the point list of a lane path
// copy, drawn cards, the 3v3 waves' level-effect copies and the computer
// players' respawn walks, and the battle's end (its result records). In a
// binary of its own because it replaces the global operator new
// (tests/common/AllocationCounter.cpp) to count the calls.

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

struct Budget {
    const char* mode;
    double allocationsPerFrame; // at most, on average over the warm frames
};

// Each mode's battle allocated 5 to 16 times per warm frame before its frame
// machinery kept its lists, 1.3 to 6.4 times before the computer players'
// card choice, placement search and order walks kept theirs, and 0.9 to 2.7
// before halos, halo records and bullets were recycled, and 0.46 to 1.97
// before the recycled blocks came in growing chunks and buffs, skills, nodes,
// hit lists, level effects and the computer players' treasure states were
// recycled too, 0.23 to 1.37 before units, lane path copies and a unit's
// short lists were, 0.18 to 0.65 before the lists of skill nodes, hurt
// objects, buffs, bullets and stored effects were; what is left (0.14 to
// 0.37, in a process of its own: the figures of a mode run after others are
// lower, its blocks already there) is what its frames make or grow, listed
// above.
constexpr Budget kBudgets[] = {{"1v1", 0.15}, {"2v2", 0.15}, {"3v3", 0.38}, {"3v3-treasure", 0.17}, {"td", 0.27}};

void PrintTo(const Budget& b, std::ostream* os) { *os << b.mode; }

class ShippedBattleAllocations : public ::testing::TestWithParam<Budget> {};

TEST_P(ShippedBattleAllocations, AWarmFrameAllocatesOnlyForWhatItMakes)
{
    const Budget& b = GetParam();
    BattleRunner::Options options;
    options.seed = 1;
    options.quiet = true;
    options.mode = b.mode;
    std::int32_t frameBefore = 0;
    std::uint64_t allocationsBefore = 0;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::int64_t quietFrames = 0;
    options.aroundStep = [&](bool after) {
        if (!after) {
            frameBefore = GameData::g_uGameLogicFrame;
            allocationsBefore = TestCommon::AllocationCount();
            return;
        }
        if (GameData::g_uGameLogicFrame == frameBefore || frameBefore <= kWarmFrames)
            return;
        const std::uint64_t n = TestCommon::AllocationCount() - allocationsBefore;
        allocations += n;
        ++frames;
        quietFrames += n == 0 ? 1 : 0;
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err), BattleRunner::kExitOk) << err.str();
    ASSERT_GT(frames, 300) << "the battle runs well past its warm-up";
    const double perFrame = static_cast<double>(allocations) / static_cast<double>(frames);
    EXPECT_LE(perFrame, b.allocationsPerFrame)
        << allocations << " allocations in " << frames << " warm frames, " << quietFrames << " of them without any";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ShippedBattleAllocations, ::testing::ValuesIn(kBudgets),
                         [](const ::testing::TestParamInfo<Budget>& info) {
                             std::string name = info.param.mode;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return "Mode_" + name;
                         });

} // namespace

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
// on within the battle. Halo lists, lane points, drawn cards, wave effects
// and a hero's and a box's lists take recycled blocks too, and the halo
// list, the kept placements and the kept dead units have room made at the
// start. The pools cut their chunks from one region taken at the battle's
// start, so a list or an object count reaching a new high (every cast of a
// halo skill raises one more halo that lasts as long as its maker, so units'
// halo lists keep growing) does not call the heap. What still allocates is
// what a frame grows on the heap itself: the computer players' card choice's
// counts at a new high, and the local player's command history; the computer players' order, state and deferred-command
// queues take their pieces from recycled blocks. The frame the battle ends in (its
// result records) is counted apart. In a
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
// objects, buffs, bullets and stored effects and the halo lists, lane
// points, drawn cards, wave effects, a hero's and a box's lists and the kept
// placements and dead units were; what is left (0.02 to 0.12, in a process of
// its own: the figures of a mode run after others are lower, its blocks
// already there) is what its frames make or grow, listed above; 3v3 went
// from 0.07 to 0.054 when the computer players' queues took recycled pieces,
// 1v1 from 0.035 to 0.027 and td from 0.117 to 0.107 when the placement
// search's lists were made with the table instead of at its first search,
// and 1v1 0.019, 2v2 0.014, 3v3 0.036, 3v3-treasure 0.023 and td 0.082 when
// the pools' chunks came from one region.
constexpr Budget kBudgets[] = {{"1v1", 0.02}, {"2v2", 0.015}, {"3v3", 0.04}, {"3v3-treasure", 0.025}, {"td", 0.085}};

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
        allocations += n;
        ++frames;
        quietFrames += n == 0 ? 1 : 0;
    };
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err), BattleRunner::kExitOk) << err.str();
    ASSERT_GT(frames, 300) << "the battle runs well past its warm-up";
    EXPECT_GT(endAllocations, 0u) << "the battle ended within the counted frames";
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

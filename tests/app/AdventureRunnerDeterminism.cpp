// The runner's shipped adventure maps and tutorial, seed 1, each run to its
// end: what the map's rules came to (waves sent, crystals felled by damage,
// units its battle-entry dialogue made), the final state hash and the hash at
// each progress line must equal the pinned constants with every compiler and
// build type.

#include "PinnedState.h"

#include "runner/BattleRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using BattleRunner::BattleReport;
using BattleRunner::Options;

// A progress line (and a checkpoint) every 30 s: about 450 logic frames.
constexpr int kFramesPerCheckpoint = 450;

struct Pinned {
    std::int32_t adventure; // 0: the tutorial
    bool ends;              // by the map's rules; else the runner's time limit stops it
    std::int32_t waves;
    std::int32_t crystalsKilledByDamage;
    std::int32_t dialogueUnits;
    std::int32_t frames;
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
};

const Pinned kPinned[] = {
    {2001,
     true,
     0,
     0,
     0,
     3737,
     0x3a1cf5f2390e3a14ULL,
     {0x7562d1de5bebb974ULL, 0xaebdedb30cadb769ULL, 0x9277647a268637fcULL, 0x8e190b9ae595882bULL, 0x53bc29d2d83394e0ULL,
      0x848f578f8a0ebddbULL, 0x2fd8c2e9f58da083ULL, 0x47b9de4127a07472ULL}},
    {2002, true, 3, 0, 1, 1003, 0x63bf2ba37800c4ebULL, {0xbac4294689c9ea6eULL, 0xc7fc24e17cc656e2ULL}},
    {2003,
     true,
     0,
     0,
     0,
     3759,
     0x1834c59d094ae964ULL,
     {0xb882a5fea4101b50ULL, 0x4bddd58aea02892eULL, 0xa7f68e1127133f70ULL, 0xbddb8dfa12555ff9ULL, 0x80941e326ad548a1ULL,
      0x45344c10bea25b82ULL, 0xe2abf1ee112a8f2bULL, 0x3a07efb323415334ULL}},
    {2004,
     true,
     16,
     1,
     0,
     3556,
     0x29e92d0d21d97e90ULL,
     {0xd7a6de7afbb967c2ULL, 0x608dd7aab19f0988ULL, 0x1aeb65d53844ccc8ULL, 0x418dac28a8a84970ULL, 0xec4e337821eb794cULL,
      0x3de82364eb29ac7cULL, 0xe70478a6424714beULL}},
    {0, true, 0, 0, 0, 675, 0xd407216e2743b7deULL, {0x26b66769b9ece728ULL}},
};

TEST(AdventureRunnerDeterminism, EveryShippedAdventureAndTheTutorialRunToTheirEndAndReachThePinnedState)
{
    for (const Pinned& p : kPinned) {
        SCOPED_TRACE(p.adventure ? "adventure " + std::to_string(p.adventure) : std::string("tutorial"));
        Options options;
        options.seed = 1;
        options.quiet = true;
        options.adventure = p.adventure;
        options.tutorial = p.adventure == 0;
        std::ostringstream out;
        std::ostringstream err;
        BattleReport report;
        ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(report.ended, p.ends) << "the map ends it before the time limit";
        EXPECT_EQ(report.result != nullptr, p.adventure != 0 && p.ends)
            << "an adventure has a result, the tutorial none";
        EXPECT_EQ(report.outcome.waves, p.waves);
        EXPECT_EQ(report.outcome.crystalsKilledByDamage, p.crystalsKilledByDamage);
        EXPECT_EQ(report.outcome.dialogueUnits, p.dialogueUnits);
        EXPECT_EQ(report.frames, p.frames);
        TestCommon::ExpectPinnedState(report.hash, report.checkpoints, p.hash, p.checkpoints, kFramesPerCheckpoint);
    }
}

TEST(AdventureRunnerDeterminism, TheSameSeedRepeatsAndAnotherSeedDiffers)
{
    const auto run = [](std::uint32_t seed) {
        Options options;
        options.seed = seed;
        options.quiet = true;
        options.adventure = 2003;
        std::ostringstream out;
        std::ostringstream err;
        BattleReport report;
        EXPECT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
        return report;
    };
    TestCommon::ExpectTheSeedDecides(run, 1, 2);
}

} // namespace

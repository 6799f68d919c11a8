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
     3261,
     0xae46acb3b5321173ULL,
     {0x9703079da749ff49ULL, 0xa87b29711826ccdfULL, 0x6c5278b208ec2d3aULL, 0x0ee3380a00fc4a5fULL, 0xbc702bb20f401030ULL,
      0xc91828b7a05fdf75ULL, 0xa18a4dbb8d9291e1ULL}},
    {2002, true, 3, 0, 1, 1003, 0xd170773fcaf90d18ULL, {0x0f3ab5190433e6dfULL, 0xd48f8abd16ef8685ULL}},
    {2003,
     true,
     0,
     0,
     0,
     3055,
     0xaea17ab7912437a0ULL,
     {0x76453e5aa4e03724ULL, 0x28ba565646781b4dULL, 0x2ce730922c8fcac0ULL, 0x49ed8f2671ce8981ULL, 0xb554f13f4c68af6dULL,
      0x34548c2bc6fa6bf5ULL}},
    {2004,
     true,
     16,
     1,
     0,
     3194,
     0x70a890df53713c12ULL,
     {0x4532bd0b2eda01cdULL, 0x7c87e1d82e91f4c0ULL, 0x123140ab70033733ULL, 0xed1e175d4179275bULL, 0x0d332e55a40aa065ULL,
      0xf414303195a39177ULL, 0x25d68a378a21ca7dULL}},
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

// The runner's shipped adventure maps and tutorial, seed 1, each run to its
// end: what the map's rules came to (waves sent, crystals felled by damage,
// units its battle-entry dialogue made), the final state hash and the hash at
// each progress line must equal the pinned constants with every compiler and
// build type.

#include "PinnedState.h"

#include "engine/Log.h"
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
     3819,
     0xb62e480ff0e7c6dfULL,
     {0x1aebf9c12d83cf63ULL, 0xa4c982c6989574dfULL, 0xb53ff902d5839c2cULL, 0xacf7179bbc976d56ULL, 0xaf15914649bcf3d6ULL,
      0xd2fce8a6ec61f77fULL, 0xe1afe4a4e22a2f12ULL, 0x064da5674a60a6b5ULL}},
    {2002, true, 3, 0, 1, 984, 0x414b3202b6be65edULL, {0x9b0b15bf97da2ddaULL, 0x62ae0c9f5bb4f0e9ULL}},
    {2003,
     true,
     0,
     0,
     0,
     3301,
     0xcfb0ac0f328392c2ULL,
     {0x992c9cec84237dd6ULL, 0xd179adcd3233835bULL, 0x3fd820677d810584ULL, 0x9c9f7919889f8b31ULL, 0x7955bdc826e7100cULL,
      0x492d57b05670305eULL, 0x5c89c953c9575669ULL}},
    {2004,
     true,
     22,
     1,
     0,
     4987,
     0x13d282acb71b84a4ULL,
     {0xea99e2a6998b1012ULL, 0x33bd6d490953c027ULL, 0xf5620cb1e574c175ULL, 0xb896289e0ae1cd71ULL, 0x3fdd5dbc270cfa19ULL,
      0x66109dd365c8bc1bULL, 0xa594958c0f49fb37ULL, 0xfd1ac317723637dfULL, 0xdf7d38465cb7b755ULL, 0xd9b21634a1180d51ULL,
      0x053752df81b954f5ULL}},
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
        // The battle's faults go to the engine log, not to `err`: both are read.
        Engine::LogCapture log;
        ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
        EXPECT_EQ(err.str(), "");
        for (const Engine::LogCapture::Line& line : log.lines())
            EXPECT_TRUE(line.level == Engine::LogLevel::Print) << "logged: " << line.text;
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

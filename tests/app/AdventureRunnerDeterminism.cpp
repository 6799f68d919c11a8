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
     3556,
     0xe0c68432dd51bb6eULL,
     {0x9ba4422b0a4472bfULL, 0xbf840303287f3160ULL, 0x317eb0c3911f4fa3ULL, 0xa71e579001677528ULL, 0xb83428baabbe68d1ULL,
      0xc444223be35e5c45ULL, 0xa64ff35c59ce11e2ULL}},
    {2002, true, 3, 0, 1, 984, 0x802b43c418178648ULL, {0xe7ff3380d3085875ULL, 0x1074e0b372909b7dULL}},
    {2003,
     true,
     0,
     0,
     0,
     3668,
     0xcaf5c3bbed75bbd2ULL,
     {0x35022a4a16157e69ULL, 0xcff89cffcd79687dULL, 0xca0a4cbd9862b82dULL, 0xb0df1e2d01b8abbbULL, 0x31774e15d894cb92ULL,
      0xdf24e8d6cadda9a2ULL, 0x78c2c9b1a3caeee3ULL, 0x143cb2117e33b9adULL}},
    {2004,
     true,
     26,
     1,
     0,
     5536,
     0x6a27acc999f43febULL,
     {0x949004c841e3b2afULL, 0xb73776d6e6af57a0ULL, 0xae31ca55b07d5b5fULL, 0x46fec841b12085f1ULL, 0x8cc26b154a1e5c59ULL,
      0xc5e927391524ef4eULL, 0xd2c791227bdd29b6ULL, 0x4cd6a0392aabdff8ULL, 0x978b635ea19026d0ULL, 0x2f91483cfe9a60aeULL,
      0x8c02c575941e7a78ULL, 0xab628a87c840ab5dULL}},
    {0, true, 0, 0, 0, 675, 0x32157d331ea54ad0ULL, {0xe0a56f0037a6ad0cULL}},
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

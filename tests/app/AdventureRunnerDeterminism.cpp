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
     0x9da4a6c38265b7c5ULL,
     {0xe9736b8997696877ULL, 0xe0d1b560109ad212ULL, 0x94c73ef5162c85c3ULL, 0xf6c3fa79ed235972ULL, 0x7020198ee9976105ULL,
      0xe54fdc99e0437db3ULL, 0x79fea4e04a92bb1eULL, 0xf9a8b528da3ba889ULL}},
    {2002, true, 3, 0, 1, 984, 0x802b43c418178648ULL, {0xe7ff3380d3085875ULL, 0x1074e0b372909b7dULL}},
    {2003,
     true,
     0,
     0,
     0,
     3301,
     0xd90b21e4dd1b0baeULL,
     {0x4d2938f34e734f17ULL, 0xd7ceae955e49003fULL, 0xc91173d8388eaf34ULL, 0x762a62295b18bb89ULL, 0x42925548828e82e5ULL,
      0xf8c0a367595da2abULL, 0xa685d387d75ab62cULL}},
    {2004,
     true,
     22,
     1,
     0,
     4987,
     0x0c9f5e9c7c96f63fULL,
     {0x872fbdb4a32278b6ULL, 0x47833a8cb0991468ULL, 0x2cc02505e7539707ULL, 0xda1bc8339a25417aULL, 0xd7973e3f4cb90a02ULL,
      0xb6d9b26980607208ULL, 0x8db48d0ec6a1f93dULL, 0xc1cbe6daf13f63d7ULL, 0x054aff7b234828deULL, 0x09abe1816e94467bULL,
      0x50f8dead9be72418ULL}},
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

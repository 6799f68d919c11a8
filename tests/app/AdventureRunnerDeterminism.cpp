// The runner's shipped adventure maps and tutorial, seed 1, each run to its
// end: the final state hash and the hash at each progress line must equal the
// pinned constants with every compiler and build type.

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
    std::int32_t frames;
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
};

const Pinned kPinned[] = {
    {2001,
     true,
     3819,
     0x898d3b0e76469488ULL,
     {0xe70faa32403cbbecULL, 0x4e1bd4428f448450ULL, 0x023a6f5f6219a21bULL, 0x9c62dce19ee07f37ULL, 0xaf15914649bcf3d6ULL,
      0xd2fce8a6ec61f77fULL, 0xe1afe4a4e22a2f12ULL, 0x064da5674a60a6b5ULL}},
    {2002, true, 984, 0x1367a7f8e02e7226ULL, {0x8ea625ec36a39423ULL, 0x915f6e10aa79c186ULL}},
    {2003,
     true,
     3352,
     0xe8bd459d014c7078ULL,
     {0x38e38ee5738c3d79ULL, 0x1e57a87a4441df4cULL, 0xef3bc837c7c05155ULL, 0xf9a0088cdd7a56d4ULL, 0x005c4b7ab00ab18aULL,
      0x700debe769aed6fdULL, 0xf574bb0fb6365ea0ULL}},
    {2004,
     true,
     5511,
     0x6f16cf87639e442aULL,
     {0x5ba53b7d7a18b825ULL, 0x004c54d2ca1d8ae6ULL, 0xc7c5bda564a9bdb5ULL, 0x31422b3ddc5a52aeULL, 0xebc194f300546af7ULL,
      0x58b01067bc0aceabULL, 0xa37444d2099fb2d1ULL, 0xac73a4a19c261cf5ULL, 0x6a35bc2da9366a9aULL, 0xd95e8dd29a2055ebULL,
      0x1f181f591173aaf9ULL, 0x199da6054624fdf9ULL}},
    {0, true, 675, 0xd407216e2743b7deULL, {0x26b66769b9ece728ULL}},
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

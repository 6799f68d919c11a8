// The runner's shipped adventure maps and tutorial, seed 1, each run to its
// end: the final state hash and the hash at each progress line must equal the
// pinned constants with every compiler and build type.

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
    std::int32_t frames;
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
};

const Pinned kPinned[] = {
    {2001, 1112, 0x80934e9f93313d14ULL, {0xef4037dc88817e43ULL, 0x61b5348856175247ULL}},
    {2002,
     5657,
     0xd4da3bf6568fc02bULL,
     {0x0d218dc35e78989bULL, 0xc2a48bc8119242a3ULL, 0xf7e200b576b105a1ULL, 0xa8ec48dbe40024daULL, 0xf21ea06f0767907bULL,
      0x3b2d7cbf0d16a044ULL, 0x8ba33f7777d4f22cULL, 0x0909e68715e4b495ULL, 0x30541d13a905cee7ULL, 0xf46d849f80519b4aULL,
      0x3e9e1714a234f809ULL, 0xe1da2dcc81c799d6ULL}},
    {2003,
     7173,
     0xc9315b84a9d8302fULL,
     {0x78ddaa9fd20a97a7ULL, 0x5a1156e7615a04d2ULL, 0x74488aaadc5465beULL, 0x8b722a637fef0c94ULL, 0xd75809b4be2bb36aULL,
      0x944fed0264385e46ULL, 0x3cf62c0de4212078ULL, 0xd9e545e37ce00954ULL, 0x9756c983db175468ULL, 0xbb37faac7a65bc48ULL,
      0xdfe5428defd9c4d4ULL, 0x28480b11698cf55fULL, 0x84801c75172f24fdULL, 0xd100794df6f8e9afULL,
      0x354eba1ac97597afULL}},
    {2004, 1696, 0x2c129c53497fe8b5ULL, {0x3eceacf395b931dcULL, 0x043b9362d01a7626ULL, 0xcd7da4330d1785caULL}},
    {0, 63, 0xcdd639a4c11adaceULL, {}},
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
        EXPECT_TRUE(report.ended) << "the map ends it before the time limit";
        EXPECT_EQ(report.result != nullptr, p.adventure != 0) << "an adventure has a result, the tutorial none";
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
    const BattleReport a = run(1);
    const BattleReport b = run(1);
    const BattleReport c = run(2);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(a.hash, c.hash);
}

} // namespace

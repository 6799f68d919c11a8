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
    bool ends;              // by the map's rules; else the runner's time limit stops it
    std::int32_t frames;
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
};

const Pinned kPinned[] = {
    {2001,
     true,
     7385,
     0x0543312c47b8da2cULL,
     {0x7ee1802516780294ULL, 0x2ea87b1acf485b70ULL, 0x9676002d584f4894ULL, 0x87a5bfea781949c8ULL, 0x4749b1787dafba41ULL,
      0xbd09551b9f9f7135ULL, 0x25da547fac8b4401ULL, 0x0c52ffabb8fe105dULL, 0x4231efc79b731f45ULL, 0xe3032f2aa6e4a09fULL,
      0x967cce098d6b0aa7ULL, 0x239423624aa3677fULL, 0xf275a40e09d51256ULL, 0xf4357f5cb029836eULL, 0xeefaeaaf8bdea3baULL,
      0xb266c3e5492060edULL}},
    {2002, true, 1011, 0x2a046cf844d628e5ULL, {0x06e34689b4c2cecfULL, 0x065011c2b3043215ULL}},
    // The treasure cove has no end of its own before the poison wears the
    // shipped heroes down: the runner's ten minutes stop it.
    {2003, false, 9003, 0x10c83b4d31ab4494ULL, {0x948bb7664c2085eaULL, 0x8c4291cdff2c0e66ULL, 0x9e7557b9565fa32aULL,
                                                0x09efd99a6be14cceULL, 0x16879b39594c5761ULL, 0x100f89fc33fd8415ULL,
                                                0x705643926c1b5221ULL, 0xb59025b1c3d92e4dULL, 0x59cf9f6e2a77ac65ULL,
                                                0x1d85b97c2da72277ULL, 0x8662d7923ab9690fULL, 0x0d6f90f39b34c2d7ULL,
                                                0x200e7eb5be786f74ULL, 0x689482da78492d9cULL, 0xe2544fa70e12b234ULL,
                                                0x09fd2ee2a5c4bd4cULL, 0x30c4c9559eee0b5aULL, 0xf1766ff0013721caULL,
                                                0xc521cbef9970edfcULL, 0x10c83b4d31ab4494ULL}},
    {2004,
     true,
     5861,
     0xac483483eb8ffca0ULL,
     {0x28e220af1049469fULL, 0xc1374482959a89f7ULL, 0xa05d05445633de51ULL, 0xf8b05d37d17f1d62ULL, 0x71c62c5f474a50b6ULL,
      0x89e15baea872ba91ULL, 0x76d00c8dad7406e3ULL, 0xdba26e91a3225becULL, 0x71f4f70a9e7dfea2ULL, 0x77eb415ede9dc1e9ULL,
      0xec38aad0ee11ca98ULL, 0xcad764f76cca00e8ULL, 0xab1cf4bf2a4b6bb7ULL}},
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
        ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
        EXPECT_EQ(err.str(), "");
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
    const BattleReport a = run(1);
    const BattleReport b = run(1);
    const BattleReport c = run(2);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(a.hash, c.hash);
}

} // namespace

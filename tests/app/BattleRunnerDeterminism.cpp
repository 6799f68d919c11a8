// The runner's battle from the shipped content, computer players of the
// shipped tables on both seats, seed 1, at most two minutes of battle time: its final state hash and the hash at each progress line must
// equal the pinned constants with every compiler and build type, and the
// battle it records must replay to the same states.

#include "PinnedState.h"

#include "runner/BattleRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

namespace {

using BattleRunner::BattleReport;
using BattleRunner::Options;

constexpr std::uint64_t kPinnedHash = 0x36d739c1786c726fULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {0x816bf73ecaa94792ULL, 0x743009fdc12edfd4ULL,
                                                       0x960fc913d3332455ULL, 0x781a479f72988fe0ULL,
                                                       0x46e4c132f9403f73ULL, 0xfcf7fccc7c3a2babULL};
// A progress line (and a checkpoint) every 30 s: about 450 logic frames.
constexpr int kFramesPerCheckpoint = 450;

Options ShippedBattle()
{
    Options options;
    options.seed = 1;
    options.quiet = true;
    return options;
}

std::string TempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".replay")).string();
}

TEST(BattleRunnerDeterminism, TheShippedBattleReachesThePinnedState)
{
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(ShippedBattle(), out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    // The map's rules end it (a team lost its hero) before the time limit.
    EXPECT_TRUE(report.ended);
    EXPECT_EQ(report.frames, 2793);
    TestCommon::ExpectPinnedState(report.hash, report.checkpoints, kPinnedHash, kPinnedCheckpoints,
                                  kFramesPerCheckpoint);
}

TEST(BattleRunnerDeterminism, TheRecordedBattleReplaysToTheSameStates)
{
    const std::string file = TempFile("runner-determinism");
    Options record = ShippedBattle();
    record.recordFile = file;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport recorded;
    ASSERT_EQ(BattleRunner::RunBattle(record, out, err, &recorded), BattleRunner::kExitOk) << err.str();

    Options replay;
    replay.replayFile = file;
    replay.quiet = true;
    BattleReport replayed;
    ASSERT_EQ(BattleRunner::RunBattle(replay, out, err, &replayed), BattleRunner::kExitOk) << err.str();
    std::error_code ec;
    std::filesystem::remove(file, ec);

    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.checkpoints, recorded.checkpoints);
    EXPECT_EQ(replayed.hash, recorded.hash) << std::hex << replayed.hash << " " << recorded.hash;
    TestCommon::ExpectPinnedState(replayed.hash, replayed.checkpoints, kPinnedHash, kPinnedCheckpoints,
                                  kFramesPerCheckpoint);
}

// The players the result names winners, in result order.
std::vector<std::int32_t> Winners(const BattleReport& report)
{
    std::vector<std::int32_t> ids;
    if (report.result)
        for (const auto& s : report.result->scores())
            if (s.win() == 1)
                ids.push_back(s.playerid());
    return ids;
}

// Each mode's runner battle, computer players on every seat, seed 1, to its
// end: what its rules came to (the waves or rounds sent, the crystals and
// towers felled by damage, the winners), the final state hash and the hash at
// each progress line are pinned, and its recording replays to the same states.
TEST(BattleRunnerDeterminism, EachModesBattleReachesItsPinnedState)
{
    struct Outcome {
        std::int32_t waves;
        std::int32_t crystalsKilledByDamage;
        std::int32_t towersKilledByDamage;
        std::vector<std::int32_t> winners;
    };
    struct Case {
        const char* mode;
        Outcome outcome;
        std::int32_t frames;
        std::uint64_t hash;
        std::vector<std::uint64_t> checkpoints;
    };
    const std::vector<Case> cases = {
        {"2v2", {0, 0, 0, {1001, 1003}}, 1130, 0xa82ff5d411a4ca95ULL, {0xe31982d758dbb2a0ULL, 0xab26dab486c78130ULL}},
        {"3v3",
         {2, 1, 4, {1001, 1003, 1005}},
         1214,
         0x2470b4d7621852e0ULL,
         {0x6e6da979745754ebULL, 0xfafccef0f36db0adULL}},
        {"3v3-treasure",
         {0, 0, 0, {1002, 1004, 1006}},
         4674,
         0x8e512be9aff40151ULL,
         {0xb898c209b1346014ULL, 0x4ba519b57bf823a8ULL, 0x440dff2d7bd582cbULL, 0x7da7c7b7a0031ad0ULL,
          0x6ba7b157c5034652ULL, 0x6eff736a3baa6bb2ULL, 0x29194e819ae89694ULL, 0xb33f2cc592ab11edULL,
          0xd3e61990492201b7ULL, 0x4ef13c7633c3affdULL}},
        {"td", {6, 0, 0, {1001, 1002}}, 1090, 0xaac333d4532fb086ULL, {0x273a51b0dde20158ULL, 0xcf26e74436b9f607ULL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Options options;
        options.seed = 1;
        options.mode = c.mode;
        options.quiet = true;
        std::ostringstream out;
        std::ostringstream err;
        BattleReport report;
        ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
        EXPECT_TRUE(report.ended) << "the battle ends by its mode's rules";
        EXPECT_EQ(report.outcome.waves, c.outcome.waves);
        EXPECT_EQ(report.outcome.crystalsKilledByDamage, c.outcome.crystalsKilledByDamage);
        EXPECT_EQ(report.outcome.towersKilledByDamage, c.outcome.towersKilledByDamage);
        EXPECT_EQ(report.outcome.dialogueUnits, 0);
        EXPECT_EQ(Winners(report), c.outcome.winners);
        EXPECT_EQ(report.frames, c.frames);
        TestCommon::ExpectPinnedState(report.hash, report.checkpoints, c.hash, c.checkpoints, kFramesPerCheckpoint);

        // Its recording replays to the same states.
        const std::string file = TempFile(std::string("runner-mode-") + c.mode);
        options.recordFile = file;
        BattleReport recorded;
        ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &recorded), BattleRunner::kExitOk) << err.str();
        Options replay;
        replay.replayFile = file;
        replay.quiet = true;
        BattleReport replayed;
        ASSERT_EQ(BattleRunner::RunBattle(replay, out, err, &replayed), BattleRunner::kExitOk) << err.str();
        std::error_code ec;
        std::filesystem::remove(file, ec);
        EXPECT_EQ(recorded.hash, report.hash);
        EXPECT_EQ(replayed.frames, report.frames);
        EXPECT_EQ(replayed.checkpoints, report.checkpoints);
        EXPECT_EQ(replayed.hash, report.hash);
    }
}

} // namespace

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

constexpr std::uint64_t kPinnedHash = 0xd964df82dade7902ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0x7b83439246f3e3c3ULL, 0xd5fdd3dd9ec0edf9ULL, 0x31ba327fcfcf8c67ULL, 0x9f71faa36c94374eULL,
    0x6428dc4a51bf3a80ULL, 0xf78dca19b55aa8d5ULL, 0x31054525f595e144ULL, 0x6e5bb3574b9f1c80ULL};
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
    EXPECT_EQ(report.frames, 3649);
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
        {"2v2",
         {0, 0, 0, {1001, 1003}},
         2354,
         0xeb0a409e72aa06fbULL,
         {0xcbf5b1cda99dd817ULL, 0x59c5dba30135a83cULL, 0x8b349f92040ad824ULL, 0x34e7a60bd3b602caULL,
          0xeb69abe3d3099a5cULL}},
        {"3v3", {2, 1, 4, {1001, 1003, 1005}}, 308, 0xb059522d6a084ab5ULL, {}},
        {"3v3-treasure",
         {0, 0, 0, {1002, 1004, 1006}},
         4532,
         0x9b9f72bc14819893ULL,
         {0x29328e5ef2ee3f1bULL, 0x9d613655ed443631ULL, 0xa94fdaf3175f1752ULL, 0x63d9006b8de0d2efULL,
          0x2f25cc87d84fe351ULL, 0x758a8cde116a8131ULL, 0x1ce1d5a7436f0813ULL, 0xe6a0b3699ec3f225ULL,
          0xe92b2f76d4ef0310ULL, 0x3d5630f01e21b0d4ULL}},
        {"td", {6, 0, 0, {1001, 1002}}, 648, 0x6d0f909591d759dbULL, {0xc506e802ac7a828cULL}},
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

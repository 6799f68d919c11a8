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

constexpr std::uint64_t kPinnedHash = 0xae08e9ba22416b35ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {0xff5535a3375672fbULL};
// A progress line (and a checkpoint) every 30 s: about 450 logic frames.
constexpr int kFramesPerCheckpoint = 450;

Options TwoMinutes()
{
    Options options;
    options.seed = 1;
    options.maxTime = 120.0;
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
    ASSERT_EQ(BattleRunner::RunBattle(TwoMinutes(), out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    // The map's rules end it (a team lost its hero) before the two minutes.
    EXPECT_TRUE(report.ended);
    EXPECT_EQ(report.frames, 698);
    TestCommon::ExpectPinnedState(report.hash, report.checkpoints, kPinnedHash, kPinnedCheckpoints,
                                  kFramesPerCheckpoint);
}

TEST(BattleRunnerDeterminism, TheRecordedBattleReplaysToTheSameStates)
{
    const std::string file = TempFile("runner-determinism");
    Options record = TwoMinutes();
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

// Each mode's runner battle, computer players on every seat, seed 1, to its
// end: the final state hash and the hash at each progress line are pinned,
// and its recording replays to the same states.
TEST(BattleRunnerDeterminism, EachModesBattleReachesItsPinnedState)
{
    struct Case {
        const char* mode;
        std::int32_t frames;
        std::uint64_t hash;
        std::vector<std::uint64_t> checkpoints;
    };
    const std::vector<Case> cases = {
        {"2v2", 698, 0xbe4222b1b0d9fcdfULL, {0xe8425ca1109fea7dULL}},
        {"3v3", 648, 0xe92abb0ae261930eULL, {0x4f3fec36345af91cULL}},
        {"3v3-treasure", 829, 0x00bdda3c3f748421ULL, {0x415145b04bff14b8ULL}},
        {"td", 648, 0x963805d430d33087ULL, {0x427ace46564760afULL}},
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

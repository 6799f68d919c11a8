// The runner's battle from the shipped content, seed 1, at most two minutes
// of battle time: its final state hash and the hash at each progress line must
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

constexpr std::uint64_t kPinnedHash = 0x84ea8268effe6a78ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {0xbbda44bb51b42cdbULL, 0xfbc6002f4043f7e3ULL};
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
    EXPECT_EQ(report.frames, 1251);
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

// Each mode's runner battle with computer players, seed 1, to its end: the
// final state hash and the hash at each progress line are pinned.
TEST(BattleRunnerDeterminism, EachModesBattleReachesItsPinnedState)
{
    struct Case {
        const char* mode;
        std::int32_t frames;
        std::uint64_t hash;
        std::vector<std::uint64_t> checkpoints;
    };
    const std::vector<Case> cases = {
        {"2v2", 1183, 0xa91af690077cd0afULL, {0x78e44086c4283c4aULL, 0xdb6af0df4090d38dULL}},
        {"3v3", 648, 0xa171c446d8bd665bULL, {0x0bd1dae4c8c55eb4ULL}},
        {"3v3-treasure",
         2727,
         0x1d53bbba9971e51bULL,
         {0x1122b3a3452c05a3ULL, 0x7d86663a0800e2edULL, 0xebc5c0fb7de6cbe6ULL, 0xdbc58074dd75d6d9ULL,
          0x1fb0975514c5dc22ULL, 0xfc5c06c97fc38339ULL}},
        {"td", 648, 0x2891ed5c6942eef3ULL, {0x0ea144bfbfbfada1ULL}},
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
    }
}

} // namespace

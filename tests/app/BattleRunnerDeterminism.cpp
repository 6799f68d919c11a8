// The runner's battle from the shipped content, seed 1: the local player
// played by the runner's computer player against a computer player of the
// shipped tables, to its end. Its final state hash and the hash at each
// progress line must equal the pinned constants with every compiler and
// build type, and the battle it records must replay to the same states.

#include "PinnedState.h"

#include "engine/Log.h"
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

constexpr std::uint64_t kPinnedHash = 0xa44d139b4913760cULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {0x516d55653f4cffd5ULL, 0x8885228cb19eeaacULL,
                                                       0x1d6f70194a93f4d5ULL};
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
    // The battle's faults go to the engine log, not to `err`: both are read.
    Engine::LogCapture log;
    ASSERT_EQ(BattleRunner::RunBattle(ShippedBattle(), out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    for (const Engine::LogCapture::Line& line : log.lines())
        EXPECT_TRUE(line.level == Engine::LogLevel::Print) << "logged: " << line.text;
    // The map's rules end it (a team lost its hero) before the time limit.
    EXPECT_TRUE(report.ended);
    EXPECT_EQ(report.frames, 1358);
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

// Each mode's runner battle, computer players on every seat but the local
// one, seed 1, to its end: the final state hash and the hash at each progress line are pinned,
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
        {"2v2",
         3265,
         0x255a5134c4f59dd6ULL,
         {0x8d0545e54c2d6ea9ULL, 0x9719a91f95e2272bULL, 0x59fdc12f995ff3d0ULL, 0x9a809830d6273adbULL,
          0xcc241e60e1e78e76ULL, 0x995e72a0be323130ULL, 0xdb2602091ebffe45ULL}},
        {"3v3", 328, 0x5cd7dbfc60db12d8ULL, {}},
        {"3v3-treasure",
         4635,
         0x380c3ed8ba518303ULL,
         {0x6233ab5ca10b287dULL, 0xc42208a501b52d35ULL, 0x202401b77fef151cULL, 0x0ecabf3e1117e5f9ULL,
          0x5ee53dd0d9a53a2bULL, 0x646de689318dcc60ULL, 0x54f0378271ea6bd7ULL, 0xe4c3004e31dcc448ULL,
          0x83a509863f18c10aULL, 0x8ef6fa5db5432213ULL}},
        {"td", 648, 0x12c4e24f2a154a23ULL, {0xddfe5fc740935678ULL}},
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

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
const std::vector<std::uint64_t> kPinnedCheckpoints = {0x1330a97c8b15c7f6ULL, 0x005c0e419657b6b1ULL,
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

// Each mode's runner battle, computer players on every seat but the local
// one, seed 1, to its end: what its rules came to (the waves or rounds sent, the crystals and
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
         {0, 0, 0, {1002, 1004}},
         3265,
         0xd38ecf996b8f8631ULL,
         {0xec7d15265ce81bdeULL, 0x60d12606e2c38598ULL, 0x1825f6def94899fdULL, 0x47833343e61668b6ULL,
          0x7699cf1bf471ea1dULL, 0xbf6e895b50951347ULL, 0x3da2ee9c13115beeULL}},
        {"3v3",
         {5, 1, 4, {1002, 1004, 1006}},
         2486,
         0x02a7bf7097b6c105ULL,
         {0x972f478c7bc7a19aULL, 0x84168ece807c2032ULL, 0x16e5f5214c15d280ULL, 0xde007e23bc250298ULL,
          0x4f23f2dfba80b04bULL}},
        {"3v3-treasure",
         {0, 0, 0, {1002, 1004, 1006}},
         4713,
         0x06044411e9d344faULL,
         {0x8447a1870ad2fac2ULL, 0x2b5b8d3c46c3d63eULL, 0x6f9942a6b347e434ULL, 0x4851d1261092b89eULL,
          0x0feff2af979cadb0ULL, 0xd844457c52895721ULL, 0x79fc95f1b235322cULL, 0x37e4301f1adbd5d0ULL,
          0x60bc1caa96c8b4b0ULL, 0xf3a94f32e3e2d519ULL}},
        {"td", {6, 0, 0, {1001, 1002}}, 1096, 0x2001a1b31f6e6d92ULL, {0x102db825bf10d5eeULL, 0x1579242169e499acULL}},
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

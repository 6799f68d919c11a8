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

constexpr std::uint64_t kPinnedHash = 0x6d82adc07b7f774dULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {0xa2610c79abe6a457ULL, 0x8f96fc6ec889fe19ULL,
                                                       0x601f368ebe76a934ULL};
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

// The battle of `options` recorded to a file of its own (named after `name`)
// and replayed from it: the reports of both runs.
void RecordAndReplay(Options options, const std::string& name, BattleReport& recorded, BattleReport& replayed)
{
    const std::string file = TempFile(name);
    options.recordFile = file;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &recorded), BattleRunner::kExitOk) << err.str();
    Options replay;
    replay.replayFile = file;
    replay.quiet = true;
    ASSERT_EQ(BattleRunner::RunBattle(replay, out, err, &replayed), BattleRunner::kExitOk) << err.str();
    std::error_code ec;
    std::filesystem::remove(file, ec);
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
    BattleReport recorded;
    BattleReport replayed;
    ASSERT_NO_FATAL_FAILURE(RecordAndReplay(ShippedBattle(), "runner-determinism", recorded, replayed));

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
         0xea2bc5a5462d092fULL,
         {0x0c0551c080909632ULL, 0x3cdf014fd562df00ULL, 0x446ea74bdd1f2a8dULL, 0x1461035e97e99f81ULL,
          0x188a50e5cce53f0bULL, 0x90748b092c6794ccULL, 0x7e0760a47d16a337ULL}},
        {"3v3",
         {5, 1, 4, {1002, 1004, 1006}},
         2486,
         0xe16550c46f4cb577ULL,
         {0xdeb51cbbc5a16906ULL, 0xdd72470f3f1a8ba2ULL, 0xf71151f10f9075d3ULL, 0xac8858448ef87696ULL,
          0x0a2ddb5aac33c7abULL}},
        {"3v3-treasure",
         {0, 0, 0, {1002, 1004, 1006}},
         4713,
         0xce5e2d059563b8a4ULL,
         {0xc7549905f5ac3d92ULL, 0x6705d1cbffc3ff37ULL, 0x5f509417f69e0399ULL, 0x796f4432f5fc525fULL,
          0x43db3b79ccf6747cULL, 0xd459a36270c021f6ULL, 0x85982eff184ce5bdULL, 0xb32faa1689d86c7aULL,
          0x5e331524077be17aULL, 0x3adcf501edb6d763ULL}},
        {"td", {6, 0, 0, {1001, 1002}}, 1096, 0x6706ebeef7959e5fULL, {0xdeffcac282e3ab93ULL, 0xb34e88faace5b228ULL}},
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
        BattleReport recorded;
        BattleReport replayed;
        ASSERT_NO_FATAL_FAILURE(RecordAndReplay(options, std::string("runner-mode-") + c.mode, recorded, replayed));
        EXPECT_EQ(recorded.hash, report.hash);
        EXPECT_EQ(replayed.frames, report.frames);
        EXPECT_EQ(replayed.checkpoints, report.checkpoints);
        EXPECT_EQ(replayed.hash, report.hash);
    }
}

} // namespace

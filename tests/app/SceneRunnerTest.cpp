// The battle through the battle scene (its flow, views and camera on the
// headless renderer) ends on the state hash of the headless battle with the
// same seed, in every mode, the adventure maps, the tutorial and a replay:
// the views never change the simulation.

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

BattleReport RunOnce(Options options, bool scene)
{
    options.quiet = true;
    options.scene = scene;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    EXPECT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    return report;
}

void ExpectSameBattle(const Options& options)
{
    const BattleReport headless = RunOnce(options, false);
    const BattleReport scene = RunOnce(options, true);
    EXPECT_EQ(scene.hash, headless.hash);
    EXPECT_EQ(scene.checkpoints, headless.checkpoints);
    EXPECT_EQ(scene.frames, headless.frames);
    EXPECT_EQ(scene.ended, headless.ended);
    EXPECT_GT(headless.frames, 100) << "a battle that ran";
}

TEST(SceneRunnerTest, EveryModeThroughTheSceneEndsOnTheHeadlessHash)
{
    for (const char* mode : {"1v1", "2v2", "3v3", "3v3-treasure", "td"}) {
        SCOPED_TRACE(mode);
        Options options;
        options.mode = mode;
        options.seed = 11;
        ExpectSameBattle(options);
    }
}

TEST(SceneRunnerTest, TheTutorialAndAnAdventureThroughTheSceneEndOnTheHeadlessHash)
{
    Options tutorial;
    tutorial.tutorial = true;
    ExpectSameBattle(tutorial);
    Options adventure;
    adventure.adventure = 2002;
    ExpectSameBattle(adventure);
}

TEST(SceneRunnerTest, AReplayThroughTheSceneEndsOnTheRecordedHash)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("scene-replay-" + std::to_string(::getpid()) + ".replay")).string();
    Options record;
    record.seed = 5;
    record.mode = "3v3";
    record.recordFile = file;
    const BattleReport recorded = RunOnce(record, true); // recorded through the scene too
    Options replay;
    replay.replayFile = file;
    const BattleReport headless = RunOnce(replay, false);
    const BattleReport scene = RunOnce(replay, true);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    EXPECT_EQ(headless.hash, recorded.hash);
    EXPECT_EQ(scene.hash, recorded.hash);
    EXPECT_EQ(scene.frames, recorded.frames);
}

} // namespace

// A hand card dragged onto the map with the mouse, through the engine's
// input and the real battle scene (`client battle --window --play` on the
// stepped clock), becomes one operation on the wire: the raw ground point
// under the release and the card's slot, never a card placed on the spot.
// While the card is held every operation says so (the hero raises the card,
// and the placement lands in the frame that carries it). Given the hold and
// that operation in a human script, the headless runner plays the same
// battle to the same state hash.

#include "testing/HandDrag.h"
#include "NetPacket.pb.h"
#include "engine/Clock.h"
#include "runner/BattleRunner.h"
#include "runner/ReplayFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using BattleRunner::BattleReport;
using BattleRunner::Options;
using LockStep::Fix64;

struct Placement {
    std::int32_t frame = 0;
    Packet::GameOpToClient op;
};

std::string TempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

// The local seat's placements in a recording, in frame order.
std::vector<Placement> Placements(const std::string& file)
{
    std::string error;
    const std::optional<Packet::GameInitPacket> recorded = BattleRunner::ReadReplayFile(file, error);
    EXPECT_TRUE(recorded) << error;
    std::vector<Placement> out;
    if (!recorded)
        return out;
    for (const Packet::SingleFramePacket& frame : recorded->frames())
        for (const Packet::GameOpToClient& op : frame.ops())
            if (op.playerid() == BattleRunner::kLocalPlayerId && op.cardid() != 0)
                out.push_back({frame.frame(), op});
    return out;
}

// The hold bit of the local seat's operations, frame by frame.
std::vector<std::pair<std::int32_t, bool>> Holds(const std::string& file)
{
    std::string error;
    const std::optional<Packet::GameInitPacket> recorded = BattleRunner::ReadReplayFile(file, error);
    EXPECT_TRUE(recorded) << error;
    std::vector<std::pair<std::int32_t, bool>> out;
    if (!recorded)
        return out;
    for (const Packet::SingleFramePacket& frame : recorded->frames())
        for (const Packet::GameOpToClient& op : frame.ops())
            if (op.playerid() == BattleRunner::kLocalPlayerId)
                out.emplace_back(frame.frame(), (op.command() & Packet::HandleCard) != 0);
    return out;
}

// A number in world units or seconds as the script reads it back exactly.
std::string Exact(Fix64 v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(v.RawValue()) / 4096.0);
    return text;
}

Options Battle()
{
    Options options;
    options.seed = 3;
    options.mode = "1v1";
    options.maxTime = 30.0;
    options.quiet = true;
    return options;
}

// The person at the window plays `drag` through scripted input on the stepped
// clock; the battle is recorded to `file`.
BattleReport PlayAtTheWindow(HandDrag::Drag& drag, const std::string& file)
{
    auto input = std::make_shared<Engine::ScriptedInput>();
    auto clock = std::make_shared<Engine::ManualClock>();
    BattleRunner::SceneDriver driver;
    driver.makeRuntime = [&] {
        Engine::RuntimeConfig config;
        config.clock = clock;
        config.input = input;
        return std::make_unique<Engine::Runtime>(std::move(config));
    };
    driver.frame = [&](Engine::Runtime& runtime) {
        HandDrag::BeforeFrame(drag, runtime, *input);
        clock->advance(1.0 / 60.0);
        runtime.frame();
        return true;
    };
    Options window = Battle();
    window.window = true;
    window.play = true;
    window.recordFile = file;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    EXPECT_EQ(BattleRunner::RunBattle(window, out, err, &report, &driver), BattleRunner::kExitOk) << err.str();
    return report;
}

TEST(HandDrag, ADragOntoTheMapPutsTheGroundPointOnTheWireAndTheHeadlessRunnerReplaysIt)
{
    const std::string dragged = TempFile("hand-drag.replay");
    HandDrag::Drag drag;
    const BattleReport byDrag = PlayAtTheWindow(drag, dragged);
    ASSERT_TRUE(drag.done) << "the first slot never held a card the energy paid for";
    ASSERT_TRUE(drag.releaseHit) << "the release point lies on no ground";
    ASSERT_TRUE(drag.holdTime) << "the drag never held the card";
    const std::vector<Placement> placed = Placements(dragged);
    ASSERT_EQ(placed.size(), 1U) << "one drag, one placement";
    const Packet::GameOpToClient& op = placed.front().op;
    // The operations from the hold up to the placement say the card is held;
    // the placement's and the later ones do not.
    const std::vector<std::pair<std::int32_t, bool>> held = Holds(dragged);
    std::int32_t heldFrames = 0;
    for (const auto& [frame, holds] : held) {
        if (frame >= placed.front().frame) {
            EXPECT_FALSE(holds) << "frame " << frame;
        }
        heldFrames += holds ? 1 : 0;
    }
    EXPECT_GE(heldFrames, 1) << "no operation was made while the card was held";
    EXPECT_EQ(op.cardid(), drag.cardId);
    EXPECT_EQ(op.slotid(), drag.slotId);
    // The ground point under the release, as the direct command would carry it.
    EXPECT_EQ(op.placecardx(), Fix64(drag.releaseHit->x).RawValue());
    EXPECT_EQ(op.placecardy(), Fix64(drag.releaseHit->z).RawValue());

    // The same operation from a human script, headless.
    const std::string scriptFile = TempFile("hand-drag.script");
    const std::string scripted = TempFile("hand-script.replay");
    {
        std::ofstream script(scriptFile);
        script << Exact(*drag.holdTime) << " hold\n";
        script << Exact(drag.releaseTime) << " place " << op.cardid() << " " << Exact(Fix64::FromRaw(op.placecardx()))
               << " " << Exact(Fix64::FromRaw(op.placecardy())) << "\n";
    }
    Options headless = Battle();
    headless.humanScript = scriptFile;
    headless.recordFile = scripted;
    BattleReport byScript;
    std::ostringstream out2;
    std::ostringstream err2;
    ASSERT_EQ(BattleRunner::RunBattle(headless, out2, err2, &byScript), BattleRunner::kExitOk) << err2.str();
    // The window's recording replays to the state it ended on.
    Options replay;
    replay.replayFile = dragged;
    replay.quiet = true;
    BattleReport replayed;
    std::ostringstream out3;
    std::ostringstream err3;
    const int replayExit = BattleRunner::RunBattle(replay, out3, err3, &replayed);
    const std::vector<Placement> again = Placements(scripted);
    const std::vector<std::pair<std::int32_t, bool>> heldAgain = Holds(scripted);
    std::error_code ec;
    for (const std::string& f : {dragged, scriptFile, scripted})
        std::filesystem::remove(f, ec);
    ASSERT_EQ(again.size(), 1U) << out2.str();
    EXPECT_EQ(again.front().frame, placed.front().frame);
    EXPECT_EQ(again.front().op.cardid(), op.cardid());
    EXPECT_EQ(again.front().op.slotid(), op.slotid());
    EXPECT_EQ(again.front().op.placecardx(), op.placecardx());
    EXPECT_EQ(again.front().op.placecardy(), op.placecardy());
    EXPECT_EQ(heldAgain, held) << "the script holds the card in the frames the drag held it";
    EXPECT_EQ(replayExit, BattleRunner::kExitOk) << err3.str() << out3.str();
    EXPECT_EQ(replayed.frames, byDrag.frames);
    EXPECT_EQ(replayed.hash, byDrag.hash);
    EXPECT_EQ(byScript.frames, byDrag.frames);
    EXPECT_EQ(byScript.hash, byDrag.hash);
}

TEST(HandDrag, ATapOnACardPlacesItAroundTheHero)
{
    const std::string tapped = TempFile("hand-tap.replay");
    HandDrag::Drag tap;
    tap.tap = true;
    PlayAtTheWindow(tap, tapped);
    ASSERT_TRUE(tap.done) << "no card the energy paid for";
    const std::vector<Placement> placed = Placements(tapped);
    std::error_code ec;
    std::filesystem::remove(tapped, ec);
    ASSERT_EQ(placed.size(), 1U) << "one tap, one placement";
    const Packet::GameOpToClient& op = placed.front().op;
    EXPECT_EQ(op.cardid(), tap.cardId);
    EXPECT_EQ(op.slotid(), tap.slotId);
    // A soldier lands between 1.5 and half the magic radius from the hero.
    ASSERT_EQ(tap.cardType, 1);
    const double dx = static_cast<double>(op.placecardx() - tap.heroAt.x.RawValue()) / 4096.0;
    const double dz = static_cast<double>(op.placecardy() - tap.heroAt.z.RawValue()) / 4096.0;
    const double distance = std::sqrt(dx * dx + dz * dz);
    EXPECT_GE(distance, 1.5 - 1e-3);
    EXPECT_LE(distance,
              static_cast<double>(HotFix_Common::GameData::g_fixPlaceCardSizeMagic.RawValue()) / 8192.0 + 1e-3);
}

} // namespace

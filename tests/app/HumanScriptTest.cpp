// `client battle --human-script FILE`: the local seat kept on a file of timed
// operations. Its lines are read or refused with file and line; the seat
// moves, places, changes and surrenders when its lines say, its operations
// travel in the frame records (a recording replays them), and what the
// battle refuses at that moment is reported.

#include "runner/HumanScript.h"
#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "runner/BattleRunner.h"
#include "runner/ReplayFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using BattleRunner::BattleReport;
using BattleRunner::Options;
using BattleRunner::ScriptLine;
using LockStep::Fix64;

class ScriptFile {
public:
    ScriptFile(const std::string& name, const std::string& text)
        : m_path((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".txt")).string())
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << text;
    }
    ~ScriptFile()
    {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }

private:
    std::string m_path;
};

TEST(HumanScript, ItsLinesAreRead)
{
    std::string error;
    const auto lines = BattleRunner::ParseHumanScript("# a person's battle\n"
                                                      "\n"
                                                      "0 move 1 0\n"
                                                      "  2.5 move -0.5 0.25   # slower, up\n"
                                                      "2.5 place 1001 -7 1.5\r\n"
                                                      "10 change\n"
                                                      "12 draw\n"
                                                      "14 hold\n"
                                                      "15 cancel\n"
                                                      "60 surrender\n",
                                                      "s.txt", error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 8U);
    const ScriptLine& first = (*lines)[0];
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(first.time, Fix64::Zero);
    EXPECT_EQ(first.kind, ScriptLine::Kind::Move);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, 0);
    const ScriptLine& slower = (*lines)[1];
    EXPECT_EQ(slower.line, 4);
    EXPECT_EQ(slower.time, Fix64::FromRaw(10240));
    EXPECT_EQ(slower.x, -50);
    EXPECT_EQ(slower.y, 25);
    const ScriptLine& place = (*lines)[2];
    EXPECT_EQ(place.kind, ScriptLine::Kind::Place);
    EXPECT_EQ(place.card, 1001);
    EXPECT_EQ(place.placeX, Fix64(-7));
    EXPECT_EQ(place.placeZ, Fix64::FromRaw(6144));
    EXPECT_EQ((*lines)[3].kind, ScriptLine::Kind::Change);
    EXPECT_EQ((*lines)[4].kind, ScriptLine::Kind::Draw);
    EXPECT_EQ((*lines)[5].kind, ScriptLine::Kind::Hold);
    EXPECT_EQ((*lines)[5].time, Fix64(14));
    EXPECT_EQ((*lines)[6].kind, ScriptLine::Kind::Cancel);
    EXPECT_EQ((*lines)[7].kind, ScriptLine::Kind::Surrender);
    EXPECT_EQ((*lines)[7].time, Fix64(60));
}

TEST(HumanScript, BadLinesAreRefusedWithFileAndLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 move 1 0\nsoon move 1 0\n", "s.txt:2: \"soon\" is no battle time"},
        {"-1 move 1 0\n", "s.txt:1: \"-1\" is no battle time"},
        {"3601 surrender\n", "s.txt:1: \"3601\" is no battle time"},
        {"nan surrender\n", "s.txt:1: \"nan\" is no battle time"},
        {"5 move 1 0\n4 move 0 0\n", "s.txt:2: time 4 lies before the line above"},
        {"# only a time\n\n7\n", "s.txt:3: no operation after the time"},
        {"1 jump\n", "s.txt:1: unknown operation \"jump\""},
        {"1 move 1\n", "s.txt:1: \"move\" takes two numbers: move X Y"},
        {"1 move 1 0 0\n", "s.txt:1: \"move\" takes two numbers"},
        {"1 move 1.5 0\n", "s.txt:1: move 1.5 0: each of X and Y lies from -1 to 1"},
        {"1 move x 0\n", "s.txt:1: move x 0"},
        {"1 place 1001 0\n", "s.txt:1: \"place\" takes a card id and a point"},
        {"1 place footman 0 0\n", "s.txt:1: place footman: not a card id"},
        {"1 place -3 0 0\n", "s.txt:1: place -3: not a card id"},
        {"1 place 1001 0 1e9\n", "s.txt:1: place 1001 0 1e9: not a map point"},
        {"1 change now\n", "s.txt:1: \"change\" takes nothing after it"},
        {"1 surrender 1002\n", "s.txt:1: \"surrender\" takes nothing after it"},
        {"1 hold 1001\n", "s.txt:1: \"hold\" takes nothing after it"},
        {"1 cancel 1001\n", "s.txt:1: \"cancel\" takes nothing after it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(BattleRunner::ParseHumanScript(c.text, "s.txt", error));
        EXPECT_EQ(error.rfind(c.error, 0), 0U) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

// Through the command: one line naming file and line, exit 2, no battle.
TEST(HumanScript, ABadScriptExitsWithTwoBeforeTheBattle)
{
    const ScriptFile bad("human-script-bad", "0 move 1 0\n3 place 1001 0 0 0\n");
    const ScriptFile unknownCard("human-script-card", "3 place 9999 0 0\n");
    struct Case {
        std::string file;
        std::string error;
    };
    const Case cases[] = {
        {bad.path(), bad.path() + ":2: \"place\" takes a card id and a point: place CARD X Z"},
        {unknownCard.path(), unknownCard.path() + ":1: card 9999 is not in the card table"},
        {bad.path() + ".missing", "human script \"" + bad.path() + ".missing\": cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(BattleRunner::BattleCommand({"--human-script", c.file, "--quiet"}, out, err),
                  BattleRunner::kExitBadInput);
        EXPECT_EQ(out.str(), "") << "nothing is simulated";
        EXPECT_EQ(err.str(), "client battle: " + c.error + "\n");
    }
}

Options Scripted(const std::string& file, double seconds)
{
    Options options;
    options.humanScript = file;
    options.maxTime = seconds;
    options.quiet = true;
    return options;
}

// The recording replayed (and then removed) ends on the frames and the hash
// of the battle that wrote it.
void ExpectReplaysTo(const std::string& recording, const BattleReport& report)
{
    Options replay;
    replay.replayFile = recording;
    replay.quiet = true;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport replayed;
    ASSERT_EQ(BattleRunner::RunBattle(replay, out, err, &replayed), BattleRunner::kExitOk) << err.str();
    std::error_code ec;
    std::filesystem::remove(recording, ec);
    EXPECT_EQ(replayed.frames, report.frames);
    EXPECT_EQ(replayed.hash, report.hash);
}

// The seat does what its lines say: it walks for 2 s, places a footman, and
// gives up at 20 s, which ends the battle for the other seat; the recording of it
// replays to the same states.
TEST(HumanScript, TheSeatPlaysItsLinesAndItsRecordingReplays)
{
    // The battle takes operations from the end of its 3 s start wait on.
    const ScriptFile script("human-script-play",
                            "0 move 1 0\n"
                            "5 move 0 0\n"
                            "5.5 place 1001 -5 1\n"
                            "20 surrender\n");
    const std::string recording =
        (std::filesystem::temp_directory_path() / ("human-script-" + std::to_string(::getpid()) + ".replay")).string();
    Options options = Scripted(script.path(), 120);
    options.recordFile = recording;
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(report.ended) << "the surrender ends it";
    const auto surrenderFrame = static_cast<std::int32_t>(20 * 4096 / 273);
    EXPECT_GE(report.frames, surrenderFrame);
    EXPECT_LE(report.frames, surrenderFrame + 5);
    ASSERT_NE(report.result, nullptr);
    EXPECT_NE(out.str().find("result: won by player 1002,"), std::string::npos) << out.str();

    std::string error;
    std::ifstream in(recording, std::ios::binary);
    const std::optional<Packet::GameInitPacket> packet = BattleRunner::DecodeReplay(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), error);
    ASSERT_TRUE(packet) << error;
    // The seat's operations are in the frame records: the walk, the footman, the surrender.
    bool walked = false;
    bool placed = false;
    bool surrendered = false;
    for (const Packet::SingleFramePacket& frame : packet->frames())
        for (const Packet::GameOpToClient& op : frame.ops()) {
            if (op.playerid() != BattleRunner::kLocalPlayerId)
                continue;
            walked = walked || (op.x() == 100 && op.y() == 0);
            placed = placed ||
                (op.cardid() == 1001 && op.placecardx() == Fix64(-5).RawValue() &&
                 op.placecardy() == Fix64(1).RawValue());
            surrendered = surrendered || (op.command() & Packet::Surrender) != 0;
        }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(placed);
    EXPECT_TRUE(surrendered);

    ASSERT_NO_FATAL_FAILURE(ExpectReplaysTo(recording, report));
}

// A held card is on the wire: every operation from the hold says so, up to
// the placement that ends it (or a cancel); the hero holds it in the battle,
// which therefore differs from the same script without the holds, and the
// recording replays to the same states.
TEST(HumanScript, AHeldCardIsInEveryOperationUntilItsPlacementOrCancelAndItsRecordingReplays)
{
    const std::string plays = "0 move 1 0\n"
                              "5 move 0 0\n"
                              "%5 hold\n"
                              "5.5 place 1001 -5 1\n"
                              "%8 hold\n"
                              "%9 cancel\n"
                              "11 surrender\n";
    const auto text = [&](bool holds) {
        std::string t = plays;
        for (std::size_t at; (at = t.find('%')) != std::string::npos;)
            t.erase(at, holds ? 1 : t.find('\n', at) + 1 - at);
        return t;
    };
    const ScriptFile script("human-script-hold", text(true));
    const ScriptFile unheld("human-script-unheld", text(false));
    const std::string recording =
        (std::filesystem::temp_directory_path() / ("human-script-hold-" + std::to_string(::getpid()) + ".replay"))
            .string();
    Options options = Scripted(script.path(), 30);
    options.recordFile = recording;
    std::int32_t heldByTheModel = 0;
    options.aroundStep = [&](bool after) {
        using HotFix_Common::GameData;
        if (!after || !GameData::g_troopManager)
            return;
        const HotFix_Common::Player* local = GameData::g_troopManager->getPlayer(BattleRunner::kLocalPlayerId);
        heldByTheModel += local && local->m_bHandleCard ? 1 : 0;
    };
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_EQ(out.str().find("script "), std::string::npos) << "nothing refused: " << out.str();
    EXPECT_TRUE(report.ended);
    EXPECT_GT(heldByTheModel, 0) << "the model never saw the hold";

    std::string error;
    const std::optional<Packet::GameInitPacket> packet = BattleRunner::ReadReplayFile(recording, error);
    ASSERT_TRUE(packet) << error;
    // The runs of held operations, and where the placement lies.
    std::vector<std::int32_t> runs;
    std::int32_t placedAfterRun = -1;
    bool holding = false;
    for (const Packet::SingleFramePacket& frame : packet->frames())
        for (const Packet::GameOpToClient& op : frame.ops()) {
            if (op.playerid() != BattleRunner::kLocalPlayerId)
                continue;
            const bool held = (op.command() & Packet::HandleCard) != 0;
            if (held && !holding)
                runs.push_back(0);
            if (held)
                ++runs.back();
            if (op.cardid() == 1001) {
                EXPECT_FALSE(held) << "the placement ends the hold";
                placedAfterRun = holding ? static_cast<std::int32_t>(runs.size()) : 0;
            }
            holding = held;
        }
    // 0.5 s and 1 s of 273/4096 s frames.
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_GE(runs[0], 7);
    EXPECT_LE(runs[0], 8);
    EXPECT_GE(runs[1], 15);
    EXPECT_LE(runs[1], 16);
    EXPECT_EQ(placedAfterRun, 1) << "the placement follows the first hold at once";

    ASSERT_NO_FATAL_FAILURE(ExpectReplaysTo(recording, report));

    BattleReport withoutHolds;
    ASSERT_EQ(BattleRunner::RunBattle(Scripted(unheld.path(), 30), out, err, &withoutHolds), BattleRunner::kExitOk)
        << err.str();
    EXPECT_NE(withoutHolds.hash, report.hash) << "holding a card changes the battle";
}

// The seat's hold bit between frames: raised by a hold, kept by a surrender,
// dropped by a placement (even one refused), a cancel or the hero's fall, and
// raised again by a hold while the hero lies dead.
TEST(HumanScript, AHoldEndsWithAPlacementACancelOrTheHerosFall)
{
    using HotFix_Common::GameData;
    const Fix64 savedTime = GameData::g_fixGameLogicTime;
    std::string error;
    auto lines = BattleRunner::ParseHumanScript("1 hold\n"
                                                "2 surrender\n"
                                                "3 place 1001 0 0\n"
                                                "4 hold\n"
                                                "5 cancel\n"
                                                "6 hold\n"
                                                "8 hold\n",
                                                "s.txt", error);
    ASSERT_TRUE(lines) << error;
    const std::unique_ptr<BattleRunner::LocalSeat> seat = BattleRunner::MakeScriptSeat(std::move(*lines), "s.txt");
    HotFix_Common::UDPManager net;
    HotFix_Common::PlayerLocal me(BattleRunner::kLocalPlayerId, 0, &net);
    me.m_hero = std::make_shared<HotFix_Common::UnitHero>();
    struct Step {
        int time;
        bool killed;
        std::int32_t command;
    };
    const Step steps[] = {
        {0, false, Packet::Normal},
        {1, false, Packet::HandleCard},
        {2, false, Packet::HandleCard | Packet::Surrender},
        {3, false, Packet::Surrender}, // the card is not in the hand: refused, and let go
        {4, false, Packet::HandleCard | Packet::Surrender},
        {5, false, Packet::Surrender},
        {6, false, Packet::HandleCard | Packet::Surrender},
        {7, true, Packet::Surrender},
        {8, true, Packet::HandleCard | Packet::Surrender}, // held while the hero lies dead
        {9, true, Packet::HandleCard | Packet::Surrender},
    };
    std::ostringstream out;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        GameData::g_fixGameLogicTime = Fix64(step.time);
        me.m_hero->m_bKilled = step.killed;
        seat->BeforeFrame(me, net, out);
        EXPECT_EQ(net.gameCommand, step.command);
    }
    GameData::g_fixGameLogicTime = savedTime;
}

// A line the battle refuses at its moment is reported, and the script goes on.
TEST(HumanScript, WhatTheBattleRefusesIsReportedAndTheScriptGoesOn)
{
    // 5005 is not in the seat's deck; each card of the deck, placed far
    // beyond the hero's reach once the hand is dealt, is either not in the
    // hand or not placed.
    const std::vector<std::int32_t> deck = {1001, 1002, 2006, 5001, 5003, 1006, 1005, 2005};
    std::string text = "1 place 5005 0 0\n";
    for (const std::int32_t card : deck)
        text += "4 place " + std::to_string(card) + " 100 0\n";
    text += "4 draw\n"   // the deck is not spent
            "5 change\n" // the one change: made
            "6 change\n" // none left
            "7 surrender\n";
    const ScriptFile script("human-script-refused", text);
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(Scripted(script.path(), 30), out, err, &report), BattleRunner::kExitOk)
        << err.str();
    const std::string& f = script.path();
    const std::string said = out.str();
    EXPECT_NE(said.find("script " + f + ":1 at t=1.1s: card 5005 is not in the hand; nothing placed\n"),
              std::string::npos)
        << said;
    int notPlaced = 0;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        const std::string at =
            "script " + f + ":" + std::to_string(i + 2) + " at t=4.1s: card " + std::to_string(deck[i]);
        const std::size_t line = said.find(at);
        ASSERT_NE(line, std::string::npos) << at << "\n" << said;
        const std::string rest = said.substr(line + at.size(), said.find('\n', line) - line - at.size());
        if (rest == " not placed: no living hero, too little energy or the point beyond its reach")
            ++notPlaced;
        else
            EXPECT_EQ(rest, " is not in the hand; nothing placed");
    }
    EXPECT_GE(notPlaced, 1) << "the hand holds a card of the deck";
    EXPECT_NE(said.find("script " + f +
                        ":10 at t=4.1s: no card to draw (the deck is not spent, or the hand is full); "
                        "nothing drawn\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find(":11 at"), std::string::npos) << "the first change is made: " << said;
    EXPECT_NE(said.find("script " + f + ":12 at t=6.1s: no hand change left (or the deck is spent); the hand stays\n"),
              std::string::npos)
        << said;
    EXPECT_TRUE(report.ended) << "the surrender after them still ends the battle";
}

// A seat that walks into a corner and holds the stick there stays on the map
// (the 24 x 16 grid of map 1 around the origin); in tower defence the round
// units walk to it, and its fall ends the battle as a loss long before the
// time limit.
TEST(HumanScript, AHeroHeldIntoACornerStaysOnTheMapAndTheTowerDefenceBattleEnds)
{
    const ScriptFile script("human-script-corner", "0 move -1 -1\n");
    Options options = Scripted(script.path(), 600);
    options.mode = "td";
    bool stayed = true;
    bool seen = false;
    options.aroundStep = [&](bool after) {
        using HotFix_Common::GameData;
        if (!after || !GameData::g_troopManager)
            return;
        const HotFix_Common::Player* local = GameData::g_troopManager->getPlayer(BattleRunner::kLocalPlayerId);
        if (!local || !local->m_hero)
            return;
        seen = true;
        const LockStep::FixVector3& at = local->m_hero->logicPosition();
        stayed = stayed && at.x >= Fix64(-12) && at.x < Fix64(12) && at.z >= Fix64(-8) && at.z < Fix64(8);
    };
    std::ostringstream out;
    std::ostringstream err;
    BattleReport report;
    ASSERT_EQ(BattleRunner::RunBattle(options, out, err, &report), BattleRunner::kExitOk) << err.str();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stayed) << "the hero left the map";
    EXPECT_TRUE(report.ended) << out.str();
    EXPECT_LT(report.frames, static_cast<std::int32_t>(300 * 4096 / 273)) << "within 300 s";
    EXPECT_NE(out.str().find("  player 1001: loss,"), std::string::npos) << out.str();
}

} // namespace

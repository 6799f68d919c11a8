// The end of a battle: the result screen chosen by replay flag, room type,
// outcome and ladder; the replay speed steps with their icons; the network
// delay label.

#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Text.h"
#include "scene/flow/BattleMediator.h"
#include "scene/flow/UDPDelay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Facts = BattleMediator::ResultFacts;
using Kind = BattleMediator::ResultChoice::Kind;

// The facts go into ChooseResultFor and the other fields are what must come out. The load mode
// defaults to Single, so just the rows for the additive lose scene name it.
struct Row {
    const char* what;
    Facts facts;
    Kind kind;
    std::string scene;
    std::string mediator;
    Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single;
};

// Everything but the flag and the room keeps its default: a replay gets its screen without scores
// or a result message.
Facts Replay(Packet::RoomType room)
{
    Facts f;
    f.replay = true;
    f.room = room;
    return f;
}

// A live battle whose result has arrived, with two scores, the local player's among them. The
// cases below change single fields of it. Both ladder values left at 0 stand for missing ladder
// data.
Facts Live(Packet::RoomType room, bool win, std::int32_t ladder = 0, std::int32_t newLadder = 0)
{
    Facts f;
    f.room = room;
    f.resultShown = true;
    f.hasResult = true;
    f.scores = 2;
    f.mine = true;
    f.win = win;
    f.ladder = ladder;
    f.newLadder = newLadder;
    return f;
}

TEST(BattleEndTest, TheResultScreenFollowsReplayRoomOutcomeAndLadder)
{
    // The ladder values are set so that missing ladder data cannot be the reason for the outcome;
    // the absent score of the local player alone turns the lose screen into a wait.
    Facts othersOnly = Live(Packet::ROOM_SINGLE, false, 3, 3);
    othersOnly.mine = false;
    Facts notYet = Live(Packet::ROOM_ADVENTURE, true);
    notYet.resultShown = false;
    Facts left3v3 = Live(Packet::ROOM_3V3, false);
    left3v3.localLeft = true;
    // This copy differs from left3v3 in one flag, which is enough to turn the change to the main
    // scene into a wait.
    Facts left3v3Pending = left3v3;
    left3v3Pending.mainPopWindow = true;
    // Leaving early makes no difference in this room: the row expects the same result screen as a
    // battle played to its end, unlike 3v3.
    Facts leftTd = Live(Packet::ROOM_TD, false);
    leftTd.localLeft = true;
    Facts noScores = Live(Packet::ROOM_2V2, false);
    noScores.scores = 0;
    // Losing a 1v1 needs ladder data: newLadder 5 alone brings the lose scene, while 0 and 0 give
    // a network error. Adventure shows the lose scene even with 0 and 0. An empty score list is an
    // error, but a list without the local player is a wait.
    const Row rows[] = {
        {"replay 1v1", Replay(Packet::ROOM_SINGLE), Kind::Scene, "BattleLogResultScene", "BattleLogResultMediator"},
        {"replay adventure", Replay(Packet::ROOM_ADVENTURE), Kind::Scene, "BattleLogResultScene",
         "BattleLogResultMediator"},
        {"replay 3v3", Replay(Packet::ROOM_3V3), Kind::Scene, "Battle3V3ResultScene", "Battle3V3ResultMediator"},
        {"replay treasure", Replay(Packet::ROOM_3V3_TREASURE), Kind::Scene, "Battle3V3ResultScene",
         "Battle3V3ResultMediator"},
        {"replay td", Replay(Packet::ROOM_TD), Kind::Scene, "BattleTdResultScene", "BattleTdResultMediator"},
        {"replay 2v2: an error line, no screen", Replay(Packet::ROOM_2V2), Kind::LogError, "", ""},
        {"live 1v1 won", Live(Packet::ROOM_SINGLE, true), Kind::WinCanvas, "BattleWinSceneCanvas", "BattleWinMediator"},
        {"live 1v1 lost, newLadder only", Live(Packet::ROOM_SINGLE, false, 0, 5), Kind::Scene, "BattleLoseScene",
         "BattleLoseMediator", Engine::LoadSceneMode::Additive},
        {"live 1v1 lost without ladder data", Live(Packet::ROOM_SINGLE, false), Kind::NetError, "", ""},
        {"live adventure lost, whatever the ladder", Live(Packet::ROOM_ADVENTURE, false), Kind::Scene,
         "BattleLoseScene", "BattleLoseMediator", Engine::LoadSceneMode::Additive},
        {"scores for other players only: wait", othersOnly, Kind::Wait, "", ""},
        {"no result message yet: wait", notYet, Kind::Wait, "", ""},
        {"3v3 surrendered, MainPopWindow empty", left3v3, Kind::MainScene, "mainScene", ""},
        {"3v3 surrendered, MainPopWindow not consumed yet", left3v3Pending, Kind::Wait, "", ""},
        {"td surrendered", leftTd, Kind::Scene, "BattleTdResultScene", "BattleTdResultMediator"},
        {"td", Live(Packet::ROOM_TD, true), Kind::Scene, "BattleTdResultScene", "BattleTdResultMediator"},
        {"3v3", Live(Packet::ROOM_3V3, true), Kind::Scene, "Battle3V3ResultScene", "Battle3V3ResultMediator"},
        {"2v2 without scores", noScores, Kind::NetError, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BattleMediator::ResultChoice c = BattleMediator::ChooseResultFor(row.facts);
        EXPECT_EQ(c.kind, row.kind);
        EXPECT_EQ(c.scene, row.scene);
        EXPECT_EQ(c.mediator, row.mediator);
        // The mode has a meaning just where a scene is loaded; for the other kinds the row merely
        // holds its default.
        if (row.kind == Kind::Scene) {
            EXPECT_EQ(c.mode, row.mode);
        }
    }
}

TEST(BattleEndTest, TheSpeedButtonSteps123AndBackWithItsIcons)
{
    Engine::SteppedRuntime engine;
    HotFix_Common::BattleSession session;
    Engine::GameObject* canvas = engine.runtime.createObject("BattleCanvas");
    Engine::GameObject* controller = engine.runtime.createObject("pnlPlayController", &canvas->transform());
    Engine::GameObject* button = engine.runtime.createObject("btnFastForward", &controller->transform());
    engine.runtime.createObject("Image", &button->transform());
    BattleSetup setup;
    // The setup carries a plain pointer to the session. Locals are destroyed in reverse order, so
    // the mediator goes before the session and the engine it works on.
    setup.session = &session;
    BattleMediator flow(canvas, std::move(setup));
    // From speed 1: 2, 3, back to 1, then 2 again.
    std::vector<float> speeds;
    // The fourth click shows that the cycle goes on after the wrap from 3 to 1. The time scale is
    // read before the engine steps, so a click has to change it at once.
    for (int i = 0; i < 4; ++i) {
        flow.OnClickFastForward();
        speeds.push_back(engine.runtime.time().timeScale);
        engine.step(0.02);
    }
    EXPECT_EQ(speeds, (std::vector<float>{2, 3, 1, 2}));
    // The icon carries the number of the speed just set, not of the one the next click would
    // bring: the first click goes from 1 to 2 and loads the icon ending in 2.
    EXPECT_EQ(flow.IconsLoaded(),
              (std::vector<std::string>{"battle_fastforward2", "battle_fastforward3", "battle_fastforward1",
                                        "battle_fastforward2"}));
    EXPECT_EQ(BattleMediator::NextSpeed(1), 2);
    EXPECT_EQ(BattleMediator::NextSpeed(3), 1);
    engine.runtime.setTimeScale(1.0F);
}

TEST(BattleEndTest, TheDelayLabelShowsOneToAThousandMillisecondsOnly)
{
    // Both ends of the range are tested from either side: 1 and 1000 are shown, 0 and 1001 give an
    // empty text.
    EXPECT_EQ(UDPDelay::TextOf(0), "") << "fewer than 30 samples";
    EXPECT_EQ(UDPDelay::TextOf(1), "1ms");
    EXPECT_EQ(UDPDelay::TextOf(1000), "1000ms");
    EXPECT_EQ(UDPDelay::TextOf(1001), "");

    Engine::SteppedRuntime engine;
    Engine::GameObject* label = engine.runtime.createObject("UDPDelay");
    auto* text = label->addComponent<Engine::Text>();
    auto* delay = label->addComponent<UDPDelay>();
    Engine::GameObject* back = engine.runtime.createObject("background");
    // The background starts hidden, so finding it active later proves that the refresh switched it
    // on.
    back->setActive(false);
    delay->background = back;
    std::int64_t ms = 42;
    // The callback captures ms by reference, so assigning to ms below changes the delay that the
    // label reads next.
    delay->delay = [&] { return ms; };
    // After two steps 1.2 s have passed and the text is still empty. The refresh comes with the
    // step after the one that crossed the second, here the short third one.
    delay->Step(0.6F);
    delay->Step(0.6F);
    EXPECT_EQ(text->text(), "") << "refreshed once a second";
    delay->Step(0.1F);
    EXPECT_EQ(text->text(), "42ms");
    EXPECT_TRUE(back->activeSelf());
    // A delay above 1000 ms has no text, and the background goes with it. Again the long step
    // fills the second and the short one refreshes.
    ms = 2000;
    delay->Step(1.1F);
    delay->Step(0.1F);
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(back->activeSelf());
    HotFix_Common::GameData::g_bReplayMode = true;
    // The previous refresh hid the background, so it is switched on by hand to show that the
    // replay flag hides it, within a single step.
    back->setActive(true);
    delay->Step(2.0F);
    EXPECT_FALSE(back->activeSelf()) << "nothing in replays";
    // The flag is static and would otherwise stay set for tests that run later in the same
    // process.
    HotFix_Common::GameData::g_bReplayMode = false;
}

} // namespace

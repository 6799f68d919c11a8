// The HUD panels that report on players: the respawn countdown, the score
// board of a team battle, the victory conditions of an adventure map and the
// hero-death dialogue of the team treasure modes.

#include "ModelScenario.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/core/MapVictoryCondition.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/hud/BattleDetailView.h"
#include "scene/hud/HeroDieDialogue.h"
#include "scene/hud/RespawnSeconds.h"
#include "scene/hud/RespawnTime.h"
#include "scene/hud/TextVictory.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using ModelScenario::TeamOf;

// The battle's teams, map and local player are global data, as are the locale tables. Each test
// therefore starts from a reset battle and hands back what it changed; tests that need another
// room call ResetBattle again themselves.
class BattleHudPanelsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBattle(Packet::ROOM_SINGLE); }
    void TearDown() override
    {
        // Players added by the test are dropped here, after which references returned by AddPlayer
        // must no longer be used.
        ResetBattle(Packet::ROOM_SINGLE);
        GameData::g_map.reset();
        // The text tests replace whole tables, so the saved copy is put back for the tests that
        // follow.
        LocaleManager::Tables = m_savedTables;
    }

    // A player of team `troop` with a hero that is dead when `dead`.
    Player& AddPlayer(std::int32_t troop, std::int32_t id, bool dead = false)
    {
        // The team owns the player; the reference is only borrowed and ends with the next
        // ResetBattle. The order of the calls matters, since the score board fills its rows in the
        // order of the team's list.
        Player& p = *TeamOf(troop).addPlayer(std::make_unique<Player>(id, 0));
        p.m_hero = std::make_shared<UnitHero>();
        p.m_hero->m_bKilled = dead;
        return p;
    }
    Engine::Text* Label(const std::string& name, Engine::Transform* parent)
    {
        return engine.runtime.createObject(name, parent)->addComponent<Engine::Text>();
    }

    // Copied while the fixture is constructed, which is before any SetUp can replace the tables.
    std::map<std::string, LocaleTableData, std::less<>> m_savedTables = LocaleManager::Tables;
    Engine::SteppedRuntime engine;
};

TEST_F(BattleHudPanelsTest, RespawnSecondsAreTheFramesLeftRoundedUpToWholeSeconds)
{
    struct Case {
        std::int32_t frames;
        const char* shown;
    };
    // One frame is 273/4096 s.
    const Case cases[] = {{70, "5"}, {0, "0"}, {1, "1"}, {15, "1"}, {60, "4"}, {61, "5"}, {900, "60"}};
    for (const Case& c : cases)
        EXPECT_EQ(RespawnSecondsText(c.frames), c.shown) << c.frames;
}

TEST_F(BattleHudPanelsTest, RespawnPanelShowsTheLocalHerosCountdownOnlyWhileItRespawns)
{
    // The hero is dead from the start but not yet respawning, so the first frame checks that death
    // alone does not open the panel.
    Player& local = AddPlayer(1, 1, true);
    GameData::g_troopManager->LocalPlayer = &local;
    Engine::GameObject* root = engine.runtime.createObject("Respawn");
    Engine::GameObject* panel = engine.runtime.createObject("pnlRespawnTime", &root->transform());
    // The view sits on the root and the panel is a child of it. Hiding the panel thus leaves the
    // object that carries the view active, and the view can show the panel again.
    auto* view = root->addComponent<RespawnTime>();
    view->pnlRespawnTime = panel;
    view->txtRespawnTime = Label("txtRespawnTime", &panel->transform());
    engine.step(0.02);
    EXPECT_FALSE(panel->activeSelf());
    local.m_bRespawning = true;
    local.m_nRespawnFrame = 70;
    engine.step(0.02);
    EXPECT_TRUE(panel->activeSelf());
    // 70 frames are 4.67 s, rounded up to the 5 in front of the text.
    EXPECT_EQ(view->txtRespawnTime.get()->text(), "5秒后复活");
    local.m_bRespawning = false;
    engine.step(0.02);
    EXPECT_FALSE(panel->activeSelf());
}

// A score board with four rows a side under "detail", each row 50 high.
struct Board {
    // Plain pointers into the runtime's objects; they are of no use once the board's root is
    // destroyed.
    BattleDetailView* view = nullptr;
    Engine::RectTransform* frame = nullptr;
    Engine::Transform* title = nullptr;
    std::vector<BattleDetailPlayerView*> left, right;
};

class BattleDetailTest : public BattleHudPanelsTest {
protected:
    Board MakeBoard()
    {
        Board b;
        Engine::GameObject* root = engine.runtime.createObject("pnlDetail");
        Engine::GameObject* detail = engine.runtime.createObject("detail", &root->transform());
        b.frame = detail->addComponent<Engine::RectTransform>();
        // The starting height of 100 is the base to which the layout adds 50 for each row.
        b.frame->setSizeDelta({1000.0f, 100.0f});
        // Deliberately off the origin, so that the later check for a zero position shows the
        // layout moved it.
        detail->transform().setLocalPosition({5.0f, 7.0f, 0.0f});
        b.title = &engine.runtime.createObject("imgTitle", &root->transform())->transform();
        b.view = root->addComponent<BattleDetailView>();
        b.view->imgTitle = b.title;
        // The loop runs over addresses, so each push_back fills the board's own vectors and not
        // copies of them.
        for (auto* side : {&b.left, &b.right})
            for (int i = 0; i < 4; ++i) {
                Engine::GameObject* row = engine.runtime.createObject("row", &detail->transform());
                row->addComponent<Engine::RectTransform>()->setSizeDelta({1000.0f, 50.0f});
                auto* r = row->addComponent<BattleDetailPlayerView>();
                r->LabelName = Label("LabelName", &row->transform());
                r->LabelKill = Label("LabelKill", &row->transform());
                r->LabelDie = Label("LabelDie", &row->transform());
                r->LabelKU = Label("LabelKU", &row->transform());
                r->LabelRespawnTime = Label("LabelRespawnTime", &row->transform());
                // Each row is entered in the returned board and in the view's list in the same
                // order, so b.left[i] is the view's left row i.
                side->push_back(r);
                (side == &b.left ? b.view->list_leftBattleDetailPlayerView : b.view->list_rightBattleDetailPlayerView)
                    .push_back(r);
            }
        return b;
    }
    static int Shown(const std::vector<BattleDetailPlayerView*>& rows)
    {
        // Looks only at each row's own active flag; parents are not considered.
        int n = 0;
        for (const BattleDetailPlayerView* r : rows)
            n += r->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(BattleDetailTest, RowsPerSideFollowTheRoomTypeAndTheTeamsPlayers)
{
    struct Case {
        Packet::RoomType room;
        int leftPlayers, rightPlayers;
        int leftShown, rightShown;
    };
    // The rows shown are the smaller of the room's limit and the team's size. Four players in
    // ROOM_3V3_TREASURE show 3 rows, and ROOM_3V3 with 2 against 3 players shows 2 and 3.
    const Case cases[] = {
        {Packet::ROOM_3V3, 4, 4, 4, 4}, {Packet::ROOM_3V3_TREASURE, 4, 4, 3, 3}, {Packet::ROOM_ADVENTURE, 4, 4, 0, 0},
        {Packet::ROOM_2V2, 4, 4, 2, 2}, {Packet::ROOM_SINGLE, 4, 4, 0, 0},       {Packet::ROOM_3V3, 2, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.room));
        // Empties the teams between cases, so the ids from 10 and from 20 can be used again and no
        // player of the former case is counted.
        ResetBattle(c.room);
        for (int i = 0; i < c.leftPlayers; ++i)
            AddPlayer(1, 10 + i);
        for (int i = 0; i < c.rightPlayers; ++i)
            AddPlayer(2, 20 + i);
        Board b = MakeBoard();
        engine.step(0.02);
        EXPECT_EQ(Shown(b.left), c.leftShown);
        EXPECT_EQ(Shown(b.right), c.rightShown);
        const int n = BattleDetailView::RowsPerSide(static_cast<std::int32_t>(c.room));
        // The height follows the room, not the players present: both ROOM_3V3 cases expect the
        // same height although the last one has fewer players.
        EXPECT_FLOAT_EQ(b.frame->sizeDelta().y, 100.0f + 50.0f * static_cast<float>(n));
        EXPECT_EQ(b.frame->transform().localPosition(), Engine::Vector3::zero());
        // This holds in every case, also where no row is shown: a hidden first row still has its
        // player.
        EXPECT_EQ(b.left[0]->GetPlayer(), TeamOf(1).listPlayer()[0].get());
        // The layout adds to the present height, so running it again would grow the frame further.
        // With three rows, 250 would become 400.
        engine.step(0.02);
        EXPECT_FLOAT_EQ(b.frame->sizeDelta().y, 100.0f + 50.0f * static_cast<float>(n)) << "laid out once";
        // The board is destroyed before the next case resets the battle, because its rows refer to
        // players of this one.
        b.view->gameObject().destroy();
    }
}

TEST_F(BattleDetailTest, TheTitleIsMirroredWhenTheLocalPlayerIsInTeamTwo)
{
    for (const std::int32_t localTroop : {1, 2}) {
        SCOPED_TRACE(localTroop);
        ResetBattle(Packet::ROOM_3V3);
        AddPlayer(1, 10);
        AddPlayer(2, 20);
        // The flag is set before the first frame, since the title is mirrored only once and a
        // later change would not be seen.
        TeamOf(localTroop).m_bHasLocal = true;
        Board b = MakeBoard();
        engine.step(0.02);
        EXPECT_FLOAT_EQ(b.title->localScale().x, localTroop == 2 ? -1.0f : 1.0f);
        // A second negation would turn -1 back into 1, so one more frame is enough to reveal a
        // repeated mirroring.
        engine.step(0.02);
        EXPECT_FLOAT_EQ(b.title->localScale().x, localTroop == 2 ? -1.0f : 1.0f) << "mirrored once";
        b.view->gameObject().destroy();
    }
}

TEST_F(BattleDetailTest, ARowShowsItsPlayersCountersNameColourAndRespawnCountdown)
{
    ResetBattle(Packet::ROOM_3V3);
    ASSERT_EQ(UDPManager::Instance().PlayerId(), 0) << "the local id the colours below assume";
    // Id 0 equals the local id asserted above. It is used once in each team, because the name
    // colour depends on the team as well as on the id: the two local rows expect different
    // colours.
    Player& local1 = AddPlayer(1, 0);
    // Added second to team 1, which is why its values are read from b.left[1]. Its hero is dead,
    // so this is the row with a countdown.
    Player& other = AddPlayer(1, 7, true);
    AddPlayer(2, 0);
    local1.m_name = "me";
    other.m_nKillTimes = 3;
    other.m_nDieTimes = 2;
    other.m_nKillUnitEnergyTotal = 45;
    other.m_nRespawnFrame = 70;
    Board b = MakeBoard();
    engine.step(0.02);
    EXPECT_EQ(b.left[0]->NameColor(), BattleDetailPlayerView::kLocalTroop1);
    EXPECT_EQ(b.left[0]->LabelName.get()->text(), "me");
    EXPECT_EQ(b.left[0]->LabelName.get()->color(), BattleDetailPlayerView::kLocalTroop1);
    EXPECT_EQ(b.left[1]->NameColor(), BattleDetailPlayerView::kOther);
    EXPECT_EQ(b.right[0]->NameColor(), BattleDetailPlayerView::kLocalOther);
    // The counters differ from one another (3, 2 and 45), so labels filled with the wrong value
    // would be noticed.
    BattleDetailPlayerView& row = *b.left[1];
    EXPECT_EQ(row.LabelKill.get()->text(), "3");
    EXPECT_EQ(row.LabelDie.get()->text(), "2");
    EXPECT_EQ(row.LabelKU.get()->text(), "45");
    EXPECT_TRUE(row.LabelRespawnTime.get()->gameObject().activeSelf());
    EXPECT_EQ(row.LabelRespawnTime.get()->text(), "5");
    EXPECT_FALSE(b.left[0]->LabelRespawnTime.get()->gameObject().activeSelf()) << "a living hero has none";
    // Reviving the hero and raising the kills after the first frame shows that rows are refreshed
    // continuously, unlike the layout, which is done once.
    other.m_hero->m_bKilled = false;
    other.m_nKillTimes = 4;
    engine.step(0.02);
    EXPECT_FALSE(row.LabelRespawnTime.get()->gameObject().activeSelf());
    EXPECT_EQ(row.LabelKill.get()->text(), "4");
}

class TextVictoryTest : public BattleHudPanelsTest {
protected:
    void SetUp() override
    {
        // The base resets the battle first; the texts are then put in place of the tables that the
        // fixture has already saved.
        BattleHudPanelsTest::SetUp();
        Texts("Conditions", "Win by 3:00", "Keep the crystal");
    }
    static void Texts(const std::string& heading, const std::string& first, const std::string& second)
    {
        LocaleTableData system, desc;
        // A failed assertion leaves only this helper, not the calling test. As the tables are
        // assigned last, such a failure replaces none of them.
        ASSERT_TRUE(system.AddLine("AdventureMap", "WinCondition", LocaleTableData::LineData::PlainText(heading)));
        // The keys "1" and "2" are the condition ids written as text, matching the ids handed to
        // MapWith.
        ASSERT_TRUE(desc.AddLine(LocaleManager::NULL_CATALOG, "1", LocaleTableData::LineData::PlainText(first)));
        ASSERT_TRUE(desc.AddLine(LocaleManager::NULL_CATALOG, "2", LocaleTableData::LineData::PlainText(second)));
        LocaleManager::Tables[LocaleManager::SYSTEM] = system;
        LocaleManager::Tables[LocaleManager::ADVICTORY_DESC] = desc;
    }
    TextVictory* Make()
    {
        Engine::GameObject* o = engine.runtime.createObject("txtVictory");
        // Each Make points m_text at the new object's label, so the tests can read the text
        // without asking the view.
        m_text = o->addComponent<Engine::Text>();
        return o->addComponent<TextVictory>();
    }
    static std::shared_ptr<MapObject> MapWith(std::vector<std::int32_t> ids)
    {
        auto map = std::make_shared<MapObject>();
        // The conditions are optional on a map and have to be created before the list can be
        // filled. A map without this step is the "no conditions" case of the last test.
        map->m_victory.emplace(0);
        for (const std::int32_t id : ids)
            map->m_victory->list.push_back(MapVictoryCondition::Condition{id, 0, {}, {}});
        return map;
    }
    Engine::Text* m_text = nullptr;
};

TEST_F(TextVictoryTest, TheConditionsAreListedAndRebuiltInTheNewLanguage)
{
    TextVictory* view = Make();
    // A frame without a map must not count as the one-time build, otherwise the map that arrives
    // later would never be shown.
    engine.step(0.02);
    EXPECT_EQ(m_text->text(), "") << "no map: nothing yet";
    EXPECT_FALSE(view->Inited());
    GameData::g_map = MapWith({1, 2});
    engine.step(0.02);
    // The heading is followed by a full-width colon, each condition is indented by two spaces, and
    // every line ends in a line break, the last one too.
    EXPECT_EQ(m_text->text(), "Conditions：\n  Win by 3:00\n  Keep the crystal\n");
    // New tables alone change nothing on screen. The text is rebuilt only after the locale
    // callback has been invoked and a frame has passed.
    Texts("Objetivos", "Gana en 3:00", "Guarda el cristal");
    engine.step(0.02);
    EXPECT_EQ(m_text->text(), "Conditions：\n  Win by 3:00\n  Keep the crystal\n") << "built once";
    LocaleManager::onLocaleChangeDelegate.invoke();
    engine.step(0.02);
    EXPECT_EQ(m_text->text(), "Objetivos：\n  Gana en 3:00\n  Guarda el cristal\n");
    EXPECT_TRUE(view->gameObject().activeSelf());
}

TEST_F(TextVictoryTest, AMapWithoutConditionsHidesTheTextAndADestroyedTextLeavesTheLocaleCallbacks)
{
    // Other listeners may already be registered, so the test compares with this number instead of
    // expecting 0 and 1.
    const std::size_t before = LocaleManager::onLocaleChangeDelegate.size();
    TextVictory* view = Make();
    engine.step(0.02);
    EXPECT_EQ(LocaleManager::onLocaleChangeDelegate.size(), before + 1);
    GameData::g_map = std::make_shared<MapObject>();
    engine.step(0.02);
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(m_text->text(), "");
    // The callback has to leave together with its view, or a later change of language would call
    // into a destroyed object. The count is read after a frame, which gives the destruction time
    // to take effect.
    view->gameObject().destroy();
    engine.step(0.02);
    EXPECT_EQ(LocaleManager::onLocaleChangeDelegate.size(), before);
}

class HeroDieDialogueTest : public BattleHudPanelsTest {
protected:
    HeroDieDialogue* Make()
    {
        Engine::GameObject* o = engine.runtime.createObject("pnlDieDialogue");
        auto* dialogue = o->addComponent<HeroDieDialogue>();
        // The buttons are children of the dialogue and are wired up before its first frame. Tests
        // press them directly, without any pointer input.
        m_close = engine.runtime.createObject("btnClose", &o->transform())->addComponent<Engine::Button>();
        m_continue = engine.runtime.createObject("btnContinue", &o->transform())->addComponent<Engine::Button>();
        dialogue->btnClose = m_close;
        dialogue->btnContinue = m_continue;
        // Counting stands in for leaving the battle, so a test can see how often the exit was
        // requested and go on.
        dialogue->gameToExit = [this] { ++m_exits; };
        return dialogue;
    }
    Engine::Button* m_close = nullptr;
    Engine::Button* m_continue = nullptr;
    int m_exits = 0;
};

TEST_F(HeroDieDialogueTest, ShowsOnlyInTheTeamTreasureRooms)
{
    struct Case {
        Packet::RoomType room;
        bool shown;
    };
    const Case cases[] = {{Packet::ROOM_3V3_TREASURE, true},
                          {Packet::ROOM_2V2, true},
                          {Packet::ROOM_3V3, false},
                          {Packet::ROOM_SINGLE, false},
                          {Packet::ROOM_ADVENTURE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.room));
        ResetBattle(c.room);
        HeroDieDialogue* dialogue = Make();
        // This frame comes before Show because the dialogue hides itself when it starts; what
        // follows is then the effect of Show alone.
        engine.step(0.02);
        EXPECT_FALSE(dialogue->gameObject().activeSelf()) << "hidden when the scene starts";
        dialogue->Show();
        // Read without another frame: Show takes effect, or is refused, within the call itself.
        EXPECT_EQ(dialogue->gameObject().activeSelf(), c.shown);
        dialogue->gameObject().destroy();
    }
}

TEST_F(HeroDieDialogueTest, OneClickLeavesOnceHoweverOftenTheDialogueWasShownThenRepeatsEveryTenthSecond)
{
    ResetBattle(Packet::ROOM_2V2);
    Player& local = AddPlayer(1, 1, true);
    // The exit marks the local player, so one must be set for the m_bExit check below.
    GameData::g_troopManager->LocalPlayer = &local;
    HeroDieDialogue* dialogue = Make();
    engine.step(0.02);
    // Three rounds of showing and hiding come before the one that counts. If each Show added its
    // own click handler, the single press on close would exit four times.
    for (int i = 0; i < 3; ++i) {
        dialogue->Show();
        engine.step(0.02);
        m_continue->press();
        EXPECT_FALSE(dialogue->gameObject().activeSelf()) << "continue hides it";
    }
    dialogue->Show();
    engine.step(0.02);
    EXPECT_EQ(m_exits, 0);
    m_close->press();
    EXPECT_EQ(m_exits, 1) << "one click, one exit";
    EXPECT_TRUE(local.m_bExit);
    EXPECT_TRUE(dialogue->Exiting());
    // Frames of 0.035 s: the sum passes 0.1 s at every third frame.
    struct Step {
        int frames;
        int exits;
    };
    // Each entry gives the frames to advance and the total exits expected after them; the first
    // exit came with the click. Two frames are 0.07 s and add nothing, the third makes 0.105 s and
    // adds one. The excess of 0.005 s is too small here to matter, whether it is carried over or
    // dropped.
    const Step steps[] = {{2, 1}, {1, 2}, {2, 2}, {1, 3}, {3, 4}};
    for (const Step& s : steps) {
        engine.steps(s.frames, 0.035);
        EXPECT_EQ(m_exits, s.exits);
    }
}

} // namespace

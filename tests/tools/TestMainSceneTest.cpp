// The unit test bench headless: its set-up order, the units it places, its
// controls' test actions and the preferences they store.

#include "tools/bench/TestMainScene.h"
#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitManager.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::GameData;
using HotFix_View::TestMainScene;
using LockStep::Fix64;
using LockStep::FixVector3;

// Card rows: [id, -, kind, colour, race, energy, number, -, text, inList,
// AI catalog, AI sort, levels, voice, view]: two soldiers (601 the helper),
// a building, a magic card and a hero.
const char* kCards = R"([
  [601, 0, 1, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""],
  [101, 0, 1, 0, 1, 3, 0, 0, "", 1, 0, 0, [], "", ""],
  [201, 0, 2, 0, 0, 4, 0, 0, "", 1, 0, 0, [], "", ""],
  [301, 0, 3, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""],
  [3001, 0, 4, 0, 1, 0, 0, 0, "", 0, 0, 0, [], "", ""]
])";
// One row for each card id above; the bench takes the units it places from this table.
const char* kUnits = R"([
  [601, "s601", "s", 1, "", 60, 100, 1, 150, 0, [0, 50, 30, 30, 5], 0, 1, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []],
  [101, "s101", "s", 1, "", 75, 100, 1, 150, 0, [0, 50, 30, 30, 5], 1, 1, 1, 0, 0, 0, 0, 450, 0, 0, [], 0, 0, 0, []],
  [201, "b201", "b", 2, "", 0, 500, 1, 0, 30, [0, 80, 60, 60, 20], 0, 2, 1, 0, 0, 0, 0, 300, 0, 0, [], 0, 0, 0, []],
  [301, "m301", "m", 3, "", 0, 1, 1, 0, 2, [0, 0, 0, 0, 0], 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, [], 0, 0, 0, []],
  [3001, "h3001", "h", 4, "", 150, 1000, 1, 300, 0, [0, 100, 37.5, 37.5, 10], 1, 1, 1, 0, 0, 0, 0, 600, 0, 0, [], 0, 0, 0, []]
])";

class TestBench : public ::testing::Test {
protected:
    // Both tables have to be loaded before a test opens the bench, which builds its lists and
    // units from them.
    void SetUp() override
    {
        ASSERT_FALSE(HotFix_Common::CardManager::Instance().InitAsync(kCards));
        ASSERT_FALSE(HotFix_Common::UnitManager::Instance().InitAsync(kUnits));
        hurt = GameData::g_nAIHeroHurtInFrame;
    }
    // Destroys the bench, runs a frame so that the destruction takes effect, and puts the global
    // back last, when the bench can no longer write to it.
    void TearDown() override
    {
        if (Engine::GameObject* o = object.get())
            o->destroy();
        engine.step(0.02);
        GameData::g_nAIHeroHurtInFrame = hurt;
    }

    // The bench on its own canvas, started and through its first frame.
    TestMainScene& Open()
    {
        Engine::GameObject* o = engine.runtime.createObject("Canvas");
        object = o;
        auto* bench = o->addComponent<TestMainScene>();
        // The fields are set between addComponent and the first step, because the bench reads them
        // when it starts.
        bench->Level = HotFix_Common::BattleSession::Level::None;
        bench->WithViews = false;
        engine.step(0.02);
        EXPECT_TRUE(bench->Running());
        return *bench;
    }

    // An absent key reads as an empty string, which the dropdown test uses to see that nothing was
    // stored.
    [[nodiscard]] std::string Stored(const std::string& key) { return engine.runtime.preferences().getString(key); }

    Engine::SteppedRuntime engine;
    // A handle instead of a plain pointer: get() gives null when no bench was opened or its object
    // is already gone, and TearDown tests for that.
    Engine::Handle<Engine::GameObject> object;
    std::int32_t hurt = 0;
};

// The recorded step names pin the start order, and the positions pin the layout around the target
// at x = -2.5. Unit 1 stands one attack distance to its right, so its expected place comes from
// the unit and not from a constant.
TEST_F(TestBench, SetsUpInItsOrderAndPlacesTheUnits)
{
    TestMainScene& bench = Open();
    const std::vector<std::string> order = {
        "InitMagic",   "InitMap",   "UDPManager.Init", "g_GameType", "InitGameConfig", "g_nAIHeroHurtInFrame",
        "DebugPanels", "Test Init", "Team1",           "Team2"};
    EXPECT_EQ(bench.SetUpSteps, order);
    EXPECT_EQ(GameData::g_nAIHeroHurtInFrame, 100) << "after the configuration, which sets its own";
    EXPECT_EQ(GameData::g_GameType.load(), Packet::ROOM_SINGLE);
    // The first list holds the magic card 301, while the target list leaves it out. The same index
    // can therefore mean different cards: 2 is 301 in the first list and 201 in the second.
    EXPECT_EQ(bench.m_list1, (std::vector<std::int32_t>{601, 101, 301, 201, 3001})) << "the card list's order";
    EXPECT_EQ(bench.m_list2, (std::vector<std::int32_t>{601, 101, 201, 3001}));
    EXPECT_EQ(bench.m_listMagic, (std::vector<std::int32_t>{301}));
    EXPECT_TRUE(bench.txtUnit.empty()) << "a stored index of 0 on a fresh dropdown runs no handler";

    // Team 1: the two helpers, then unit 1; team 2: the target, then its helpers.
    const Fix64 tx(-2.5);
    ASSERT_NE(bench.m_player1, nullptr);
    ASSERT_NE(bench.m_player2, nullptr);
    // ASSERT and not EXPECT, because the elements 0 to 2 of both lists are read below.
    ASSERT_EQ(bench.m_player1->m_listUnits.size(), 3u);
    ASSERT_EQ(bench.m_player2->m_listUnits.size(), 3u);
    const auto at = [](const std::shared_ptr<BattleUnitObject>& u) { return u->logicPosition(); };
    struct Case {
        const char* name;
        FixVector3 actual;
        FixVector3 expected;
    };
    const Fix64 d = bench.m_unit1->m_fixAttackDistance;
    const Case cases[] = {
        {"helper 1 of player 1", at(bench.m_player1->m_listUnits[0]), {tx + Fix64(3), Fix64::Zero, Fix64(1)}},
        {"helper 2 of player 1", at(bench.m_player1->m_listUnits[1]), {tx + Fix64(3), Fix64::Zero, Fix64(-1)}},
        {"unit 1 one attack distance from the target", at(bench.m_unit1), {tx + d, Fix64::Zero, Fix64::Zero}},
        {"the target", at(bench.m_unit2), {tx, Fix64::Zero, Fix64::Zero}},
        {"helper 1 of player 2", at(bench.m_player2->m_listUnits[1]), {tx - Fix64(1), Fix64::Zero, Fix64(1)}},
        {"helper 2 of player 2", at(bench.m_player2->m_listUnits[2]), {tx, Fix64::Zero, Fix64(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected) << c.actual.ToString();
    }
    // The helpers of player 1 are created before unit 1, so it is last in its list; the target is
    // created before its helpers and is first in its own.
    EXPECT_EQ(bench.m_player1->m_listUnits[2], bench.m_unit1);
    EXPECT_EQ(bench.m_player2->m_listUnits[0], bench.m_unit2);
    // With a distance of zero, unit 1 would stand on the target and the position check would say
    // nothing about the distance.
    EXPECT_GT(d, Fix64::Zero);
    EXPECT_EQ(bench.txtDistance, "攻击距离：" + d.ToString("F2"));
}

TEST_F(TestBench, ColoursCycleAndVisibilityTogglesBack)
{
    TestMainScene& bench = Open();
    using Zone = BattleUnitObject::InPlaceZone;
    // Three states in a ring: the fourth press has to bring back the state of the first. Each
    // press applies to the units of both players.
    for (const Zone expected : {Zone::None, Zone::Enemery, Zone::FriendIn, Zone::None}) {
        SCOPED_TRACE(static_cast<int>(expected));
        bench.OnBtnChangeColor();
        for (HotFix_Common::Player* p : {bench.m_player1, bench.m_player2})
            for (const auto& unit : p->m_listUnits)
                EXPECT_EQ(unit->m_bIsInPlaceRange, expected);
    }
    // Collects one flag per unit, player 1's first, so two calls can be compared element by
    // element as long as the lists do not change between them.
    const auto counters = [&] {
        std::vector<bool> invisible;
        for (HotFix_Common::Player* p : {bench.m_player1, bench.m_player2})
            for (const auto& unit : p->m_listUnits)
                invisible.push_back(unit->checkStatus(HotFix_Common::Status::Invisible));
        return invisible;
    };
    const std::vector<bool> before = counters();
    // The first press has to hide the whole bench, including units that were visible before.
    bench.OnBtnVisible();
    EXPECT_EQ(counters(), std::vector<bool>(before.size(), true));
    bench.OnBtnVisible();
    EXPECT_EQ(counters(), before) << "two presses: every counter where it was";
}

TEST_F(TestBench, UnitsChangeHandsBackAndForth)
{
    TestMainScene& bench = Open();
    // A plain exchange would leave 3 and 3. Here the press gathers all six units on one side, and
    // later presses move the whole group to the other.
    bench.OnBtnChangePlayer();
    EXPECT_EQ(bench.m_player1->m_listUnits.size(), 6u) << "player 2's units go to player 1 first";
    EXPECT_TRUE(bench.m_player2->m_listUnits.empty());
    bench.OnBtnChangePlayer();
    EXPECT_TRUE(bench.m_player1->m_listUnits.empty());
    EXPECT_EQ(bench.m_player2->m_listUnits.size(), 6u);
    bench.OnBtnChangePlayer();
    EXPECT_EQ(bench.m_player1->m_listUnits.size(), 6u);
    // Being in the list is not enough: each unit's own player pointer has to follow the move.
    for (const auto& unit : bench.m_player1->m_listUnits)
        EXPECT_EQ(unit->m_player, bench.m_player1);
}

TEST_F(TestBench, DropdownsStoreTheirPreferencesAtOnce)
{
    TestMainScene& bench = Open();
    // Pairs a preference key with the setter expected to write it; the setter is called through a
    // member pointer on the open bench.
    struct Case {
        const char* key;
        void (TestMainScene::*set)(int);
        int index;
    };
    // MagicIndex is set to 0, the value it already has, so that case covers an unchanged choice,
    // which leaves its key empty.
    const Case cases[] = {{"UnitIndex", &TestMainScene::SetUnitIndex, 1},
                          {"TargetIndex", &TestMainScene::SetTargetIndex, 2},
                          {"MagicIndex", &TestMainScene::SetMagicIndex, 0},
                          {"Level", &TestMainScene::SetLevelIndex, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        (bench.*c.set)(c.index);
        EXPECT_EQ(Stored(c.key), c.index == 0 ? "" : std::to_string(c.index)) << "a value unchanged stores nothing";
        EXPECT_FALSE(engine.runtime.preferences().dirty()) << "saved at once";
    }
    // Without a locale the card's name is its id, so the text is "101" + "101" + "@" + "1".
    EXPECT_EQ(bench.txtUnit, "101101@1") << "card name (its id without a locale), id, \"@\", index";
    EXPECT_EQ(bench.m_unit1->m_unitBase->m_id, 101);
    EXPECT_EQ(bench.txtTarget, "201201@2");
    // Index 2 counts in the target list 601, 101, 201, 3001, which gives 201.
    EXPECT_EQ(bench.m_unit2->m_unitBase->m_id, 201);
}

TEST_F(TestBench, StoredChoicesAreReadAtTheBattleStart)
{
    // Stored before Open(), since the choices are read while the bench starts.
    engine.runtime.preferences().setString("UnitIndex", "4");
    engine.runtime.preferences().setString("TargetIndex", "not a number");
    TestMainScene& bench = Open();
    // Index 4 is the last entry of the first list, card 3001.
    EXPECT_EQ(bench.dropdownUnit, 4);
    EXPECT_EQ(bench.m_unit1->m_unitBase->m_id, 3001) << "the hero card";
    EXPECT_EQ(bench.dropdownTarget, 0) << "a stored value that is no number is the default";
}

TEST_F(TestBench, AttackDistanceFieldsMoveUnitOneAlone)
{
    TestMainScene& bench = Open();
    const Fix64 before = bench.m_unit1->m_fixAttackDistance;
    // The whole text has to be a finite number. "1.5x" begins with one and is refused all the
    // same, and "nan" is refused although common parsers accept it. The distance then keeps its
    // earlier value.
    for (const char* bad : {"", "abc", "1.5x", "nan"}) {
        SCOPED_TRACE(bad);
        bench.OnAttackDistanceChanged(1, bad);
        EXPECT_EQ(bench.m_unit1->m_fixAttackDistance, before);
    }
    bench.OnAttackDistanceChanged(1, "300");
    // The field takes table units, so the typed number is divided by the distance ratio to get
    // world units.
    const Fix64 d = Fix64(300) / Fix64(GameData::g_nDistanceRatio);
    EXPECT_EQ(bench.m_unit1->m_fixAttackDistance, d);
    // The change takes effect at once: unit 1 is placed again, at the new distance from the
    // target.
    EXPECT_EQ(bench.m_unit1->logicPosition().x, bench.m_unit2->logicPosition().x + d);
    const FixVector3 unit1 = bench.m_unit1->logicPosition();
    bench.OnAttackDistanceChanged(2, "600");
    EXPECT_EQ(bench.m_unit2->m_fixAttackDistance, Fix64(600) / Fix64(GameData::g_nDistanceRatio));
    EXPECT_EQ(bench.m_unit1->logicPosition(), unit1) << "placement uses unit 1's distance only";
}

// The list has five entries, so the index runs from 0 to 4. A press at an end leaves it there, and
// that end's button is disabled.
TEST_F(TestBench, PrevAndNextStopAtTheEnds)
{
    TestMainScene& bench = Open();
    bench.OnBtnUnitPrev();
    EXPECT_EQ(bench.dropdownUnit, 0);
    EXPECT_FALSE(bench.btnUnitPrevEnabled);
    // Four presses lead from index 0 to the last entry, 4.
    for (int i = 0; i < 4; ++i)
        bench.OnBtnUnitNext();
    EXPECT_EQ(bench.dropdownUnit, 4);
    EXPECT_FALSE(bench.btnUnitNextEnabled);
    EXPECT_TRUE(bench.btnUnitPrevEnabled);
    EXPECT_EQ(bench.m_unit1->m_unitBase->m_id, 3001);
}

TEST_F(TestBench, EveryListedUnitStandsInARow)
{
    TestMainScene& bench = Open();
    // A copy of the list, not a reference: its shared pointers keep the earlier units at hand for
    // the check after the bench has changed the player's own list.
    const auto earlier = bench.m_player2->m_listUnits;
    bench.OnBtnCreateAllUnit();
    for (const auto& unit : earlier)
        EXPECT_TRUE(unit->m_bKilled);
    std::vector<std::shared_ptr<BattleUnitObject>> row;
    // Killed units can still be in the list, so they are skipped; the rest keep their creation
    // order, which is the order of the row.
    for (const auto& unit : bench.m_player2->m_listUnits)
        if (!unit->m_bKilled)
            row.push_back(unit);
    // 601, 101 and 201 are listed (the hero card is not).
    ASSERT_EQ(row.size(), 3u);
    // The running left end of the row. With a half width of 0.5, the first unit stands at 0.5 + 1
    // = 1.5 and the end moves to 3; the next one of that width stands at 4.5, leaving a gap of 2
    // between the bodies.
    Fix64 a = Fix64::Zero;
    for (const auto& unit : row) {
        const Fix64 half = unit->m_unitBase->m_unitBodyWidth / Fix64(2);
        EXPECT_EQ(unit->logicPosition(), (FixVector3{a + half + Fix64(1), Fix64::Zero, Fix64::Zero}));
        a = a + half + Fix64(1) + half + Fix64(1);
    }
}

TEST_F(TestBench, TheDummyTargetTakesAStreamOfAttacks)
{
    TestMainScene& bench = Open();
    // The first press switches the automatic attack on and replaces the target with unit 601,
    // given so many hit points that it lasts under constant fire.
    bench.OnBtnCreateAllBullet();
    EXPECT_TRUE(bench.m_bUnitAutoAttack);
    ASSERT_NE(bench.m_unit2, nullptr);
    EXPECT_EQ(bench.m_unit2->m_unitBase->m_id, 601);
    EXPECT_EQ(bench.m_unit2->m_fixHp, Fix64(9999999));
    bench.OnBtnCreateAllBullet();
    EXPECT_FALSE(bench.m_bUnitAutoAttack) << "a second press stops the stream";
}

TEST_F(TestBench, TheUnitViewPanelsFollowUnitOne)
{
    const std::int32_t ratio = GameData::g_nDistanceRatio;
    // A round ratio set before the bench opens, so the expected text can be worked out with the
    // literal 100.
    GameData::g_nDistanceRatio = 100;
    TestMainScene& bench = Open();
    bench.SetUnitIndex(4); // the hero: flying height 0, height 100 (table units)
    EXPECT_FLOAT_EQ(bench.unitView.HitPointValue(),
                    static_cast<float>(static_cast<double>(bench.m_unit1->m_unitBase->m_unitY)));
    EXPECT_FLOAT_EQ(bench.unitView.HpPointValue(),
                    static_cast<float>(static_cast<double>(bench.m_unit1->m_unitBase->m_unitHeight)));
    bench.unitView.SetHitPoint(0.5F);
    char expected[32];
    // The bracket holds ratio * value / scale. At a scale of 2, for example, 0.5 would give 100 *
    // 0.5 / 2 = 25.00.
    std::snprintf(expected, sizeof expected, "0.50(%.2f)", 100.0 * 0.5 / bench.m_unit1->m_fScale);
    EXPECT_EQ(bench.unitView.Text(), expected) << "the ratio times the value over the render scale";
    EXPECT_NE(bench.m_unit1->m_fScale, 1.0F) << "the hero's own scale, so that the division shows";
    // Reached even after a failed check, because this test uses EXPECT throughout. An ASSERT added
    // above would return early and leave the ratio at 100 for later tests.
    GameData::g_nDistanceRatio = ratio;
}

TEST_F(TestBench, AClickOnTheGroundMovesUnitOne)
{
    TestMainScene& bench = Open();
    // An orthographic camera 4 units high over a screen of 800 x 400: the
    // point (600, 300) looks along +z through (3, 1).
    engine.runtime.screen().setSize(800, 400);
    auto* camera = engine.runtime.createObject("Main Camera")->addComponent<Engine::Camera>();
    camera->setMain(true);
    camera->setOrthographic(true);
    // The size is half the view's height, so the view is 4 high and, at 800 : 400, 8 wide. Pixel
    // 600 lies 200 right of the middle, 2 units, giving x = 1 + 2 = 3. Pixel 300 lies 100 above
    // it, 1 unit, giving y = 1.
    camera->setOrthographicSize(2.0F);
    camera->transform().setPosition({1.0F, 0.0F, -10.0F});
    struct Case {
        const char* name;
        int layer;
        bool moves;
    };
    // The refused layer comes first, while unit 1 is still at its starting place, so an unwanted
    // move would show.
    for (const Case c :
         {Case{"layer 11 is not clicked on", 11, false}, Case{"layer 10", 10, true}, Case{"layer 9", 9, true}}) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* ground = engine.runtime.createObject("ground");
        ground->setLayer(c.layer);
        ground->transform().setPosition({3.0F, 1.0F, 0.0F});
        ground->addComponent<Engine::BoxCollider>();
        const FixVector3 before = bench.m_unit1->logicPosition();
        bench.ClickAt(600.0F, 300.0F);
        // The ray runs along +z and meets the near face of a box one unit deep centred on z = 0,
        // so the hit point has z = -0.5.
        const FixVector3 expected = c.moves ? FixVector3{Fix64(3), Fix64(1), Fix64(-0.5)} : before;
        EXPECT_EQ(bench.m_unit1->logicPosition(), expected) << bench.m_unit1->logicPosition().ToString();
        // The frame after destroy() takes the box out of the scene, so the next click can meet
        // only its own ground.
        ground->destroy();
        engine.step(0.02);
    }
}

} // namespace

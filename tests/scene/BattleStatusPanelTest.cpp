// The battle HUD around the hand: the status panels (rates, slots, the
// next card), the card zone's fly-in copies, the hero's place zone, the team
// strips and the player cards of the loading and result screens.

#include "ModelScenario.h"
#include "SceneFixtures.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/effects/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "scene/detail/BattlePlayers.h"
#include "scene/flow/BattleScene.h"
#include "scene/hud/BattleCardUI.h"
#include "scene/hud/BattleHudIndicators.h"
#include "scene/hud/BattlePlaceCardZone.h"
#include "scene/hud/BattlePlayerPlaceZone.h"
#include "scene/hud/LoadingProgressView.h"
#include "scene/hud/ScenePlayerStatusView.h"
#include "scene/hud/TroopInfoView.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace HotFix_Common;
using ModelScenario::TeamOf;

// ---- Values ----------------------------------------------------------------------

TEST(BattleStatusPanelValues, TheEnergyBackgroundTurnsOnceAnEnergyPeriod)
{
    // The expected speeds are a full turn over the period: 360 / 3 is 120, 360 / 4 is 90 and 360 /
    // 0.5 is 720. A zero period has no such quotient, so it must give the fixed 90 degrees per
    // second, the same speed as a 4 s period.
    struct Case {
        const char* name;
        LockStep::Fix64 period;
        float degreesPerSecond;
    };
    for (const Case& c :
         {Case{"a 3 s period", LockStep::Fix64(3), 120.0F}, Case{"a 4 s period", LockStep::Fix64(4), 90.0F},
          Case{"half a second", LockStep::Fix64::ZeroPointFive, 720.0F},
          Case{"no period keeps the default", LockStep::Fix64::Zero, 90.0F}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(PlayerStatusPanel::RotateSpeed(c.period), c.degreesPerSecond);
    }
}

TEST(BattleStatusPanelValues, MadeCardsStandAFixedStepApartFromTheirSide)
{
    // The step is 165 on both sides, with opposite signs. From the left the cards start at 40 and
    // run up, so index 3 stands at 40 + 3 * 165 = 535; from the right they start at 660 and run
    // down, so index 2 stands at 660 - 2 * 165 = 330.
    struct Case {
        bool left;
        std::int32_t i;
        float x;
    };
    for (const Case& c :
         {Case{true, 0, 40.0F}, Case{true, 3, 535.0F}, Case{false, 0, 660.0F}, Case{false, 2, 330.0F}}) {
        SCOPED_TRACE(std::to_string(c.i) + (c.left ? " left" : " right"));
        EXPECT_FLOAT_EQ(PlayerStatusPanel::CardX(c.left, c.i), c.x);
    }
}

TEST(BattleStatusPanelValues, ThePlaceZoneIsSixPointEightFourTimesTheRadius)
{
    // The expected sizes are the factor times the radius, 3 * 6.84 = 20.52. The first two
    // comparisons allow a small error because the product is not exact in floating point; a zero
    // radius has to give exactly zero size.
    EXPECT_NEAR(BattlePlayerPlaceZone::ProjectionSize(3.0F), 20.52F, 1e-4F);
    EXPECT_NEAR(BattlePlayerPlaceZone::ProjectionSize(1.0F), 6.84F, 1e-5F);
    EXPECT_FLOAT_EQ(BattlePlayerPlaceZone::ProjectionSize(0.0F), 0.0F);
}

TEST(BattleStatusPanelValues, TheNextCardBackgroundIsEmptyWhereNoCardIsToBeDrawn)
{
    // Three things decide the sprite. An empty deck counts only together with showDraw, as the
    // second and third cases differ in nothing else. Rooms 2 and 3 give the empty background even
    // with cards left in the deck. In room 4 the catalog decides: 4, 6 and 99 give the empty one,
    // 1 the plain one.
    struct Case {
        const char* name;
        std::int32_t room, catalog;
        bool showDraw, deckEmpty;
        const char* sprite;
    };
    const char* plain = "bt_next_card_bg";
    const char* none = "bt_next_card_null_bg";
    for (const Case& c :
         {Case{"one against one", 1, 0, true, false, plain},
          Case{"an empty deck with the draw button", 1, 0, true, true, none},
          Case{"an empty deck without it", 1, 0, false, true, plain},
          Case{"three against three", 2, 0, false, false, none},
          Case{"the treasure team room", 3, 0, true, false, none}, Case{"two against two", 5, 0, true, false, plain},
          Case{"the magic adventure", 4, 6, true, false, none}, Case{"the treasure adventure", 4, 4, true, false, none},
          Case{"the tutorial", 4, 99, true, false, none}, Case{"another adventure", 4, 1, true, false, plain}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BattlePlaceCardZoneNextCard::BackgroundName(c.room, c.catalog, c.showDraw, c.deckEmpty), c.sprite);
    }
}

TEST(BattleStatusPanelValues, TheLoadingCardReadsItsProgressAsAPercentage)
{
    // The text carries as many decimals as the value needs and no trailing zeros: 100 reads
    // "100%", not "100.0%", while 33.33333 keeps all seven of its digits. A fixed number of
    // decimals would fail one case or the other.
    struct Case {
        float progress;
        const char* text;
    };
    for (const Case& c : {Case{45.5F, "45.5%"}, Case{100.0F, "100%"}, Case{0.0F, "0%"}, Case{70.0F, "70%"},
                          Case{33.33333F, "33.33333%"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LoadingProgressView::ProgressText(c.progress), c.text);
    }
}

// ---- Scenes with the kit's bundles -------------------------------------------------

class KitHud : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ModelScenario::LoadScenarioTables());
        // The root path is shared by the whole process, so the old value is kept here for TearDown
        // to put back; tests that run later would otherwise load from this fixture's directory.
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        DropBundles();
    }
    void TearDown() override
    {
        // The scene goes first because it was built with a pointer to the session and a reference
        // to the engine's runtime. The session and the battle model follow once no scene is left
        // to look at them, and the asset root is restored last, after the bundles are dropped.
        scene.reset();
        session.Reset();
        ResetBattle(Packet::ROOM_SINGLE);
        DropBundles();
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
    }
    static void DropBundles()
    {
        // This runs both before and after a test, so that a bundle on this list, loaded by one
        // test, is not handed on to the next. A test that starts to use another bundle needs it
        // added here.
        for (const char* bundle :
             {"ui/battle", "images/battle", "images/card", "images/ui", "images/head", "templates/battle", "materials"})
            AssetbundleLoader::RemoveAssetBundle(bundle);
    }
    // The bundle manifest, which loads by bundle name need (a scene reads it itself).
    bool ReadManifest()
    {
        ABManager& bundles = *ABManager::getInstance();
        // The bundle manager is a singleton that outlives a single test, so the routine is started
        // only when the manifest is still absent. If it is already there, StepUntil finds its
        // condition true and returns without running a step.
        if (!bundles.mainManifest)
            bundles.startRoutine(bundles.InitManifest());
        return StepUntil([&bundles] { return bundles.mainManifest.has_value(); });
    }
    bool StepUntil(const std::function<bool()>& done)
    {
        // The limit is 60 s of real time, not of engine time, since loading may take an unknown
        // number of 0.02 s steps. The steady clock keeps the limit unaffected by changes to the
        // system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Gives other threads a chance to run between two steps, as this loop would otherwise
            // spin without a pause.
            std::this_thread::yield();
            engine.step(0.02);
        }
        // The condition is asked once more, so a result that arrived in the very last step before
        // the deadline still counts. It is therefore evaluated several times, and the function
        // passed in must bear being called repeatedly.
        return done();
    }
    void MakeScene(Packet::RoomType room = Packet::ROOM_SINGLE)
    {
        // This only builds the scene; the test calls Start itself. The setup holds a plain pointer
        // to the fixture's session, which therefore has to live longer than the scene.
        BattleSetup setup;
        setup.session = &session;
        setup.start = std::make_shared<const Packet::GameInitPacket>(ModelScenario::TwoSeatStart(room));
        setup.content = ModelScenario::ScenarioContent(std::make_shared<SceneTest::FlowMap>(), 2001);
        // The level kind is set after the content has been assigned as a whole; set earlier, it
        // would be overwritten by that assignment.
        setup.content.level = BattleSession::Level::Bundle;
        setup.level = SceneTest::MemoryLevel(engine.runtime, 5);
        setup.screens = std::make_shared<SceneTest::RecordingScreens>();
        scene = std::make_unique<BattleScene>(engine.runtime, std::move(setup));
    }
    // A card of the scenario table's first row, with its id and cost.
    static std::shared_ptr<CardData> Card(std::int32_t id, std::int32_t cost = 2)
    {
        // The row is copied before its id and cost are changed, so the card table shared by the
        // whole model stays as loaded. The table must not be empty here, which is why SetUp loads
        // the scenario tables first.
        auto base = std::make_shared<CardBase>(*CardManager::Instance().list().front());
        base->m_nCardId = id;
        base->m_nCardEnergy = cost;
        return std::make_shared<CardData>(0, base, 1, 0);
    }
    static std::vector<Engine::GameObject*> Hidden(Engine::GameObject& slot)
    {
        // Only direct children with the hidden name count. A copy already marked for destruction
        // can still hang under its slot, so it is left out; otherwise a replaced copy and its
        // successor would be counted as two.
        std::vector<Engine::GameObject*> out;
        for (std::size_t i = 0; i < slot.childCount(); ++i)
            if (slot.child(i)->name() == BattlePlaceCardZone::kHiddenName && !slot.child(i)->isPendingDestroy())
                out.push_back(slot.child(i));
        return out;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // scene ends before the session and the engine it was built on, even where TearDown has not
    // released it.
    Engine::SteppedRuntime engine;
    BattleSession session;
    std::unique_ptr<BattleScene> scene;
    std::string m_savedRoot;
};

// The local panel of the kit's canvas, bound when the battle starts, feeds
// its four slots from the hand: a slot without a card hides its face, a card
// the energy cannot pay for cannot be dragged until the energy is there.
TEST_F(KitHud, TheLocalPanelShowsTheHandAndItsEnergyAndLetsOnlyPaidCardsBeDragged)
{
    MakeScene();
    scene->Start();
    Engine::GameObject& canvas = scene->Canvas();
    Engine::Transform* at = canvas.transform().find("LocalPlayerInfo");
    ASSERT_NE(at, nullptr);
    auto* panel = at->gameObject().getComponent<ScenePlayerStatusViewLocal>();
    ASSERT_NE(panel, nullptr);
    // Binding is not done when Start returns, so the test steps until the panel has both a player
    // and its slots. The code below uses the player at once and would read through a null pointer
    // without this wait.
    ASSERT_TRUE(StepUntil([&] { return panel->GetPanelPlayer() != nullptr && !panel->CardUiList().empty(); }));
    Player& me = *panel->GetPanelPlayer();
    // Panel and player must point at each other. The cast turns the panel into the base type the
    // player stores, so that two pointers of the same type are compared.
    EXPECT_EQ(me.playerStatusView, static_cast<BattlePlayerStatusViewBase*>(panel));
    ASSERT_EQ(panel->CardUiList().size(), 4u);
    for (const char* replay : {"ReplayPlayerInfoLeft", "ReplayPlayerInfoRight"})
        EXPECT_FALSE(canvas.transform().find(replay)->gameObject().activeSelf()) << replay;

    // Three cards in the hand: the fourth slot shows none.
    auto& hand = me.m_cardsInHands.m_listNormalCard;
    // The hand is written straight into the model, and the slots are refilled by the ShowCardList
    // call that follows. Slot i shows hand entry i, so with three cards slot 3 is left without
    // data.
    hand = {Card(1001, 4), Card(1002, 2), Card(1003, 3)};
    me.Energy(3);
    panel->ShowCardList();
    const auto& slots = panel->CardUiList();
    EXPECT_EQ(slots[0]->cardData(), hand[0]);
    EXPECT_EQ(slots[3]->cardData(), nullptr);
    // With energy 3 the costs are 4, 2 and 3: the first card is too dear, and the third shows that
    // a cost equal to the energy is enough.
    EXPECT_FALSE(slots[0]->CanDrag()) << "cost 4, energy 3";
    EXPECT_TRUE(slots[1]->CanDrag());
    EXPECT_TRUE(slots[2]->CanDrag());
    me.Energy(4);
    panel->ShowCardList();
    EXPECT_TRUE(slots[0]->CanDrag()) << "at energy 4, without any other call";
    // The objects are numbered from 1 while the list counts from 0, so slots[3] is "card (4)". Its
    // root child is what gets hidden.
    const Engine::Transform* fourth = canvas.transform().find("LocalPlayerInfo/cardList/card (4)/root");
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->gameObject().activeSelf());

    // The energy label follows the player's energy.
    me.Energy(7);
    // The label is read after a step, in which the view picks up the new energy; there is no call
    // to the panel in between.
    engine.step(0.02);
    const auto* energy =
        canvas.transform().find("LocalPlayerInfo/cardList/energy/Text")->gameObject().getComponent<Engine::Text>();
    EXPECT_EQ(energy->text(), "7");
    // Holding a card raises the hold bit of the operations, letting go
    // clears it; the other command bits stay as they were.
    session.Net().gameCommand = Packet::Surrender;
    panel->SetSelectedCard(slots[1]);
    EXPECT_EQ(panel->SelectedCardUI(), slots[1]);
    EXPECT_EQ(session.Net().gameCommand, Packet::Surrender | Packet::HandleCard);
    panel->SetSelectedCard(nullptr);
    EXPECT_EQ(panel->SelectedCardUI(), nullptr);
    EXPECT_EQ(session.Net().gameCommand, Packet::Surrender);
    // Clears the bit this test put in, so that the session is not torn down with a surrender still
    // pending.
    session.Net().gameCommand = Packet::Normal;
}

// A card entering a hand position flies in as a copy that ends hidden in its
// slot; a slot keeps one hidden copy, the newest. Without a view to fly from
// the copy is hidden at once and no longer counts as flying.
TEST_F(KitHud, EachSlotKeepsTheNewestHiddenCopyAndTheListDropsCopiesThatNoLongerFly)
{
    // There is no scene in this test to read the manifest, so it has to be there before the zone
    // asks for the card copies.
    ASSERT_TRUE(ReadManifest());
    Engine::GameObject* list = engine.runtime.createObject("cardList");
    auto* zone = list->addComponent<BattlePlaceCardZone>();
    Engine::GameObject* slot0 = engine.runtime.createObject("card (1)", &list->transform());
    Engine::GameObject* slot1 = engine.runtime.createObject("card (2)", &list->transform());
    // The zone is wired by hand. The first argument of ShowCardMove is an index into this list, so
    // with two slots only 0 and 1 are valid.
    zone->cardList = {slot0, slot1};
    Engine::GameObject* next = engine.runtime.createObject("btnDrawCard", &list->transform());
    zone->nextCard = next->addComponent<BattlePlaceCardZoneNextCard>();
    const std::shared_ptr<CardData> a = Card(1001), b = Card(1002), c = Card(1003);

    // No view to fly from.
    next->setActive(false);
    zone->ShowCardMove(0, *a);
    zone->ShowCardMove(7, *a); // beyond the slots: nothing
    ASSERT_TRUE(StepUntil([&] { return Hidden(*slot0).size() == 1; }));
    zone->ShowCardMove(0, *b);
    // The slot already holds one hidden copy, so waiting for Hidden to reach 1 would end at once
    // and prove nothing about the second copy. The wait is for the flying count to fall to zero
    // instead.
    ASSERT_TRUE(StepUntil([&] { return zone->FlyingCount() == 0; }));
    engine.step(0.02);
    ASSERT_EQ(Hidden(*slot0).size(), 1u) << "the new copy replaces the older one and is not lost itself";
    EXPECT_FALSE(Hidden(*slot0).front()->activeSelf());

    // With the view: the copy flies for 0.7 s, then hides; a slot's older
    // hidden copy goes when the new one arrives.
    next->setActive(true);
    zone->ShowCardMove(1, *c);
    // No step has run since the call, so a copy counts as flying from the moment it is asked for,
    // whether or not its object is in the slot yet.
    EXPECT_EQ(zone->FlyingCount(), 1u);
    ASSERT_TRUE(StepUntil([&] { return slot1->childCount() == 1; }));
    // The copy is already a child of the slot but does not carry the hidden name yet; it gets that
    // name only on landing.
    EXPECT_TRUE(Hidden(*slot1).empty()) << "still flying";
    // 40 steps of 0.02 s make 0.8 s, just past the 0.7 s flight.
    for (int i = 0; i < 40; ++i)
        engine.step(0.02);
    EXPECT_EQ(zone->FlyingCount(), 0u);
    ASSERT_EQ(Hidden(*slot1).size(), 1u);
    // A landed copy rests at the origin of its slot, so its local x is zero wherever the slot
    // itself stands.
    EXPECT_NEAR(Hidden(*slot1).front()->transform().localPosition().x, 0.0F, 1e-3F);
    // Two flights run at once, to two slots that each hold an older hidden copy. Each landing may
    // replace only the copy in its own slot, and the count has to reach zero for both.
    zone->ShowCardMove(1, *a);
    zone->ShowCardMove(0, *c);
    ASSERT_TRUE(StepUntil([&] { return zone->FlyingCount() == 0; }));
    for (int i = 0; i < 5; ++i)
        engine.step(0.02);
    EXPECT_EQ(Hidden(*slot1).size(), 1u);
    EXPECT_EQ(Hidden(*slot0).size(), 1u);
}

// The hero's place zone shows its mark only once the mark has loaded, at
// the last size asked for.
TEST_F(KitHud, ThePlaceZoneShowsWhenItsMarkHasLoadedAtTheLastSize)
{
    ASSERT_TRUE(ReadManifest());
    Engine::GameObject* hero = engine.runtime.createObject("hero");
    auto* zone = hero->addComponent<BattlePlayerPlaceZone>();
    // Both calls come before the mark exists, so the zone has to remember the wish to show and the
    // size, and apply them once loading is done.
    zone->bShow(true);
    zone->ChangeSize(LockStep::Fix64(3));
    engine.step(0.02);
    EXPECT_FALSE(zone->Showing()) << "nothing loaded yet";
    ASSERT_TRUE(StepUntil([&] { return zone->Projection() != nullptr; }));
    // One more step after the mark appears, because the zone applies its state to the mark as it
    // steps.
    engine.step(0.02);
    EXPECT_TRUE(zone->Showing());
    Engine::GameObject* mark = zone->Projection();
    EXPECT_TRUE(mark->activeSelf());
    // The size is the radius 3 times the factor 6.84, which is 20.52.
    EXPECT_NEAR(mark->transform().localScale().x, 20.52F, 1e-3F);
    zone->bShow(false);
    engine.step(0.02);
    EXPECT_FALSE(mark->activeSelf());
}

// ---- Team strips --------------------------------------------------------------------

class TroopStrips : public ::testing::Test {
protected:
    // The team tests need a model set up for several players a side. TearDown puts the single room
    // back, since the model is global and tests that run later would meet these teams.
    void SetUp() override { ResetBattle(Packet::ROOM_3V3); }
    void TearDown() override { ResetBattle(Packet::ROOM_SINGLE); }

    Player& AddPlayer(std::int32_t troop, std::int32_t id, bool dead)
    {
        // The team takes ownership of the player, and the returned reference stays usable only
        // until the battle is reset. The name is made from the id, so that a row can be matched to
        // its player by text.
        Player& p = *TeamOf(troop).addPlayer(std::make_unique<Player>(id, 0));
        p.m_name = "p" + std::to_string(id);
        p.m_hero = std::make_shared<UnitHero>();
        p.m_hero->m_bKilled = dead;
        return p;
    }
    Engine::GameObject* Row(Engine::Transform* parent)
    {
        // A row has just a size and a name text. Template and copies are built the same way, so
        // the strip can fill a copy as it would fill the template.
        Engine::GameObject* row = engine.runtime.createObject("TroopPlayerInfo", parent);
        row->addComponent<Engine::RectTransform>()->setSizeDelta({300.0F, 72.0F});
        engine.runtime.createObject("txtName", &row->transform())->addComponent<Engine::Text>();
        return row;
    }

    Engine::SteppedRuntime engine;
};

// The next-card view holds its preview card through a handle: once the card
// object goes, the view shows nothing and touches nothing of it.
// The views' check of a player reads the teams and leaves the model's list
// of every player alone: a view asking while the seats are still being
// added (the camera is told its player then) froze that list at the players
// added so far, and the battle ran without the others.
TEST_F(TroopStrips, TheBattlePlayerCheckLeavesTheListOfEveryPlayerAlone)
{
    Player& a = AddPlayer(1, 1, false);
    // The check has to come between the two additions. If it built and kept the list of all
    // players, that list would hold one player and the size below would be 1 instead of 2.
    EXPECT_TRUE(IsBattlePlayer(&a));
    Player& b = AddPlayer(2, 2, false);
    EXPECT_TRUE(IsBattlePlayer(&b));
    EXPECT_EQ(GameData::g_troopManager->getAllPlayer().size(), 2U);
    EXPECT_FALSE(IsBattlePlayer(nullptr));
    // This player was never added to a team, so a valid pointer alone is not enough: the check
    // goes by membership.
    const Player stranger(3, 0);
    EXPECT_FALSE(IsBattlePlayer(&stranger));
}

TEST_F(TroopStrips, TheNextCardViewForgetsAPreviewCardThatWasDestroyed)
{
    Engine::GameObject* view = engine.runtime.createObject("btnDrawCard");
    auto* next = view->addComponent<BattlePlaceCardZoneNextCard>();
    Engine::GameObject* card = engine.runtime.createObject("card", &view->transform());
    next->Card = card;
    Player& p = AddPlayer(1, 1, false);
    next->player(&p);
    ASSERT_NE(next->CardUi(), nullptr);
    engine.step(0.02);
    EXPECT_EQ(next->CardUi()->player(), &p);
    card->destroy();
    // Two steps, so that the view also runs with the card already gone. A plain pointer kept to
    // the card would then be read after the object's end.
    engine.step(0.02);
    engine.step(0.02);
    EXPECT_EQ(next->CardUi(), nullptr);
    // Losing the preview card must not unbind the view from its player.
    EXPECT_EQ(next->player(), &p);
}

TEST_F(TroopStrips, TheLocalStripListsEveryAllyAndTheEnemyStripOnlyDeadHeroes)
{
    // The four players cover both teams with a living and a dead hero each: 1 and 2 are the
    // allies, 3 and 4 the enemies, with 2 and 4 dead.
    Player& a = AddPlayer(1, 1, false);
    AddPlayer(1, 2, true);
    AddPlayer(2, 3, false);
    Player& d = AddPlayer(2, 4, true);
    Engine::GameObject* root = engine.runtime.createObject("pnlTroopInfo");
    auto* view = root->addComponent<TroopInfoView>();
    Engine::GameObject* templateRow = Row(&root->transform());
    view->templateRow = templateRow->addComponent<TroopPlayerInfoView>();
    view->LocalTroop = &engine.runtime.createObject("LocalTroop", &root->transform())->transform();
    view->EnemyTroop = &engine.runtime.createObject("EnemyTroop", &root->transform())->transform();
    // The view makes its rows through this function. Here the template is ignored and a fresh row
    // is built under the given parent. The lambda captures the fixture, so it must not be called
    // once the fixture has ended.
    view->copyRow = [this](Engine::GameObject&, Engine::Transform& parent) { return Row(&parent); };

    // The second argument picks the strip: the same call lists a team by the local rule or by the
    // enemy rule depending on the parent it is given.
    view->SetTroop(&TeamOf(1), view->LocalTroop.get());
    view->SetTroop(&TeamOf(2), view->EnemyTroop.get());
    engine.step(0.02);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(templateRow->activeSelf());
    Engine::GameObject* local = &view->LocalTroop.get()->gameObject();
    ASSERT_EQ(local->childCount(), 2u);
    const auto name = [](Engine::GameObject& row) {
        return row.transform().find("txtName")->gameObject().getComponent<Engine::Text>()->text();
    };
    EXPECT_EQ(name(*local->child(0)), "p1");
    EXPECT_EQ(name(*local->child(1)), "p2");
    EXPECT_TRUE(local->child(0)->activeSelf() && local->child(1)->activeSelf()) << "allies show, dead or alive";
    Engine::GameObject* enemy = &view->EnemyTroop.get()->gameObject();
    // Living enemies do get a row, which is only kept inactive. The strip can therefore follow a
    // death or a revival by switching rows, without making or removing any.
    ASSERT_EQ(enemy->childCount(), 2u);
    EXPECT_FALSE(enemy->child(0)->activeSelf()) << "a living enemy hero is not shown";
    EXPECT_TRUE(enemy->child(1)->activeSelf());
    // The enemy strip looks again every half second.
    d.m_hero->m_bKilled = false;
    // Time since the strips were filled is now 0.02 + 0.2 = 0.22 s, short of the half second, so
    // the revived hero still shows. The next step brings it to 0.62 s, and the row is hidden.
    engine.step(0.2);
    EXPECT_TRUE(enemy->child(1)->activeSelf());
    engine.step(0.4);
    EXPECT_FALSE(enemy->child(1)->activeSelf());
    // No troop: the strips hide.
    view->SetTroop(nullptr, view->LocalTroop.get());
    // A null team hides the root that holds both strips, even though only the local parent was
    // passed.
    EXPECT_FALSE(root->activeSelf());
    // Keeps the reference from being reported as unused; the first ally is checked through its
    // row.
    static_cast<void>(a);
}

// ---- Player cards -----------------------------------------------------------------------

struct Info {
    // The tests fill this struct by position, so the order of the fields matters: in Info{7,
    // "Seven", "", 0, 1, 0, 12} the 1 is ArenaLadder and the 12 is ArenaLevel. The views' Show
    // functions read the fields by name from whatever type they are given, so the names matter as
    // well.
    std::int32_t PlayerId = 0;
    std::string NickName;
    std::string Avatar;
    std::int32_t Frame = 0;
    std::int32_t ArenaLadder = 0;
    std::int32_t Adventure = 0;
    std::int32_t ArenaLevel = 0;
    std::int32_t Win = 0;
};
struct Result {
    std::vector<Info> Scores;
};

TEST(PlayerCards, TheLoadingCardShowsNameRankingAndProgressAndTheResultCardItsWinMark)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* card = engine.runtime.createObject("card");
    // Both views receive just the card object and find their parts by these child names, so the
    // parts are made before either view is built.
    const auto part = [&](const char* name) { return engine.runtime.createObject(name, &card->transform()); };
    auto* name = part("lblName")->addComponent<Engine::Text>();
    auto* progress = part("lblVal")->addComponent<Engine::MeshText>();
    auto* ranking = part("lblRanking")->addComponent<Engine::Text>();
    auto* bar = part("Scrollbar")->addComponent<Engine::Scrollbar>();
    auto* win = part("imgWin")->addComponent<Engine::Image>();
    LoadingProgressView loading(card);
    loading.ShowProgress(45.5F);
    EXPECT_EQ(progress->text(), "45.5%");
    // The bar runs from 0 to 1, so 45.5 percent becomes a size of 0.455, while the text keeps the
    // percentage.
    EXPECT_FLOAT_EQ(bar->size(), 0.455F);
    loading.ShowProgress(100.0F);
    EXPECT_EQ(progress->text(), "100%");
    EXPECT_FLOAT_EQ(bar->size(), 1.0F);
    loading.Show(Info{7, "Seven", "", 0, 1, 0, 12});
    EXPECT_EQ(name->text(), "Seven");
    EXPECT_TRUE(ranking->gameObject().activeSelf());
    EXPECT_EQ(ranking->text(), "12");
    // Only ArenaLevel differs from the call before, 0 instead of 12, so the level alone decides
    // whether the ranking shows.
    loading.Show(Info{7, "Seven", "", 0, 1, 0, 0});
    EXPECT_FALSE(ranking->gameObject().activeSelf()) << "no ranking at level 0";

    LogResultView result(card);
    // The mark starts switched off, so the first Show has to turn it on itself.
    win->gameObject().setActive(false);
    // The player is looked up in Scores by PlayerId and is found in the second row. The win is
    // taken from that row: the info passed first has Win 0, and the mark still comes on.
    result.Show(Info{7, "Seven", "", 0, 0, 0, 0, 0},
                Result{{Info{3, "", "", 0, 0, 0, 0, 0}, Info{7, "", "", 0, 0, 0, 0, 1}}});
    EXPECT_TRUE(win->gameObject().activeSelf());
    result.Show(Info{7, "Seven", "", 0, 0, 0, 0, 0}, Result{{Info{7, "", "", 0, 0, 0, 0, 0}}});
    EXPECT_FALSE(win->gameObject().activeSelf());
    // The only row belongs to player 3, who won. That win must not light the mark of player 7,
    // whose row is absent.
    result.Show(Info{7, "Seven", "", 0, 0, 0, 0, 0}, Result{{Info{3, "", "", 0, 0, 0, 0, 1}}});
    EXPECT_FALSE(win->gameObject().activeSelf()) << "without the player's row the mark stays";
}

// ---- Indicators --------------------------------------------------------------------------

TEST(BattleHudIndicators, TheSkillCooldownIsEmptyWithoutALivingHerosSkill)
{
    UnitHero dead;
    dead.m_bKilled = true;
    // A hero that is alive but has no current skill, the third way to an empty indicator besides a
    // null hero and a killed one.
    UnitHero idle;
    EXPECT_FLOAT_EQ(BattlePlayerLocalSkillCoolDown::Fill(nullptr), 0.0F);
    EXPECT_FLOAT_EQ(BattlePlayerLocalSkillCoolDown::Fill(&dead), 0.0F);
    EXPECT_FLOAT_EQ(BattlePlayerLocalSkillCoolDown::Fill(&idle), 0.0F);

    // With a skill: the part of its time still to run.
    auto row = std::make_shared<const SkillBase>("[1, \"skill\", 1, 0, \"\", 1.0, \"\", 0, 0, 0, 0, 0, []]");
    UnitHero hero;
    SkillData skill(SkillType::Normal, &hero, row, nullptr, nullptr);
    hero.m_currentSkill = &skill;
    // The fill is the remaining time over the total: (2 - 0.5) / 2 = 0.75, and (4 - 1) / 4 gives
    // the same. A total of zero has no quotient and has to read as empty.
    const struct {
        double total, accumulated;
        float fill;
    } cases[] = {{2.0, 0.0, 1.0F}, {2.0, 0.5, 0.75F}, {2.0, 2.0, 0.0F}, {4.0, 1.0, 0.75F}, {0.0, 0.0, 0.0F}};
    for (const auto& c : cases) {
        skill.m_fixTotalTime = LockStep::Fix64(c.total);
        skill.m_fixAccumilatedTime = LockStep::Fix64(c.accumulated);
        EXPECT_FLOAT_EQ(BattlePlayerLocalSkillCoolDown::Fill(&hero), c.fill) << c.total << " " << c.accumulated;
    }
    hero.m_bKilled = true;
    EXPECT_FLOAT_EQ(BattlePlayerLocalSkillCoolDown::Fill(&hero), 0.0F) << "a fallen hero's skill shows nothing";
    // The skill is declared after the hero and so is destroyed before it. Clearing the pointer
    // keeps the hero from holding the address of a skill that has ended.
    hero.m_currentSkill = nullptr;
}

TEST(BattleHudIndicators, TheTeamFlagIsBlueOnTheLocalTeamsSide)
{
    // The flag is blue when troop and direction are both 1 or both something other than 1.
    // Direction 0 is thus treated like 2: it makes the flag of troop 1 red and that of troop 2
    // blue.
    struct Case {
        std::int32_t troop, direction;
        const char* mesh;
    };
    for (const Case& c : {Case{1, 1, "Flag Blue"}, Case{1, 2, "Flag Red"}, Case{1, 0, "Flag Red"},
                          Case{2, 1, "Flag Red"}, Case{2, 2, "Flag Blue"}, Case{2, 0, "Flag Blue"}}) {
        SCOPED_TRACE(std::to_string(c.troop) + " " + std::to_string(c.direction));
        EXPECT_STREQ(BattleMapFlag::FlagName(c.troop, c.direction), c.mesh);
    }
}

TEST(BattleHudIndicators, TheIndicatorLineIsRebuiltOnlyWhenAnEndMoves)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* eye = engine.runtime.createObject("Main Camera");
    eye->transform().setPosition({0.0F, 20.0F, 0.0F});
    // The camera looks straight down from a height of 20, and being orthographic it maps a screen
    // point to the same x and z at any height. That makes the ground point under the start easy to
    // predict.
    eye->transform().setRotation(Engine::Quaternion::euler(90.0F, 0.0F, 0.0F));
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setMain(true);
    camera->setOrthographic(true);
    Engine::GameObject* ground = engine.runtime.createObject("ground");
    ground->setLayer(9);
    ground->addComponent<Engine::BoxCollider>()->size = {100.0F, 0.2F, 100.0F};
    // The box is 0.2 thick and centred at -0.1, so its top surface lies exactly at height 0.
    ground->transform().setPosition({0.0F, -0.1F, 0.0F});
    Engine::GameObject* start = engine.runtime.createObject("start");
    Engine::GameObject* end = engine.runtime.createObject("end");
    end->transform().setPosition({4.0F, 0.0F, 2.0F});
    Engine::GameObject* lineObject = engine.runtime.createObject("line");
    auto* renderer = lineObject->addComponent<Engine::LineRenderer>();
    auto* line = lineObject->addComponent<BattleIndicatorLine>();
    // The start element is placed on the screen point of the world origin, so the line has to
    // begin at x = 0 on the ground.
    const Engine::Vector3 screen = camera->worldToScreenPoint({0.0F, 0.0F, 0.0F});
    start->transform().setPosition(screen); // without a UI camera the element's position is its screen point
    line->SetStart(&start->transform());
    line->SetEnd(&end->transform(), {0.0F, 1.0F, 0.0F});
    engine.step(0.02);
    ASSERT_EQ(line->Rebuilds(), 1);
    ASSERT_GE(renderer->positionCount(), 2u);
    EXPECT_EQ(lineObject->transform().position(), (Engine::Vector3{4.0F, 1.0F, 2.0F})) << "at the end and offset";
    EXPECT_NEAR(renderer->positions().back().x, 4.0F, 1e-4F);
    // The tolerance is wider than for the end, as this point has gone from world to screen and
    // back to the ground.
    EXPECT_NEAR(renderer->positions().front().x, 0.0F, 1e-3F) << "from the ground under the start";
    for (int i = 0; i < 5; ++i)
        engine.step(0.02);
    EXPECT_EQ(line->Rebuilds(), 1) << "neither end moved";
    end->transform().setPosition({5.0F, 0.0F, 2.0F});
    engine.step(0.02);
    EXPECT_EQ(line->Rebuilds(), 2);
}

TEST(BattleHudIndicators, TheRangeBoxPutsItsLinesOnTheRectangleOnlyWhenItHasAnArea)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* box = engine.runtime.createObject("box");
    std::vector<Engine::GameObject*> lines;
    for (const char* name : {"Line_Left", "Line_Right", "Line_Top", "Line_Down"})
        lines.push_back(engine.runtime.createObject(name, &box->transform()));
    auto* range = box->addComponent<BattleRangeBox>();
    // The values are x, y, width and height, and the rectangle's y becomes the world's z: the box
    // moves to (3, 0, 4). The lines are its children and go along, but with a width of 0 they are
    // not laid out.
    range->rect = {3.0F, 4.0F, 0.0F, 6.0F};
    engine.step(0.02);
    EXPECT_EQ(box->transform().position(), (Engine::Vector3{3.0F, 0.0F, 4.0F}));
    EXPECT_EQ(lines[0]->transform().position(), (Engine::Vector3{3.0F, 0.0F, 4.0F}))
        << "a zero width moves only the box";
    range->rect = {0.0F, 0.0F, 8.0F, 6.0F};
    engine.step(0.02);
    // The rectangle's x and y are its centre, so the side lines stand at plus and minus 8 / 2 = 4
    // and the top and bottom ones at plus and minus 6 / 2 = 3. The height of 5 comes from the
    // box's default, as this test sets none.
    EXPECT_EQ(lines[0]->transform().position(), (Engine::Vector3{-4.0F, 5.0F, 0.0F}));
    EXPECT_EQ(lines[1]->transform().position(), (Engine::Vector3{4.0F, 5.0F, 0.0F}));
    EXPECT_EQ(lines[2]->transform().position(), (Engine::Vector3{0.0F, 5.0F, 3.0F}));
    EXPECT_EQ(lines[3]->transform().position(), (Engine::Vector3{0.0F, 5.0F, -3.0F}));

    Engine::GameObject* follower = engine.runtime.createObject("follower");
    follower->transform().setPosition({1.0F, 2.0F, 3.0F});
    auto* align = follower->addComponent<BattleHelpLinePosition>();
    Engine::GameObject* target = engine.runtime.createObject("target");
    target->transform().setPosition({9.0F, 8.0F, 7.0F});
    align->AlignTransform = &target->transform();
    align->AlignX = true;
    engine.step(0.02);
    // Only x is taken over from the target, 1 becoming 9; y and z stay, because just AlignX was
    // switched on.
    EXPECT_EQ(follower->transform().position(), (Engine::Vector3{9.0F, 2.0F, 3.0F}));
}

// The box as a map places it: its rectangle, aspect ratio and height from the
// template's fields; the top and bottom lines (0.12 thick, aspect 2 / 0.12)
// come out as long as the box is wide.
TEST(BattleHudIndicators, TheRangeBoxFromItsTemplateFieldsSpansTheRectangle)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* box = engine.runtime.createObject("box");
    std::vector<Engine::DecalProjector*> decals;
    for (const char* name : {"Line_Left", "Line_Right", "Line_Top", "Line_Down"}) {
        auto* decal = engine.runtime.createObject(name, &box->transform())->addComponent<Engine::DecalProjector>();
        // The lines start as squares of the line's thickness, so a change of length can be told
        // from a change of thickness.
        decal->size = {0.12F, 0.12F};
        decals.push_back(decal);
    }
    auto* range = box->addComponent<BattleRangeBox>();
    range->deserialize(
        nlohmann::json{{"rect", {0.0, 0.0, 24.0, 16.0}}, {"AspectRatio", 2.0 / 0.12}, {"ProjectorHeight", 0.0}});
    EXPECT_FLOAT_EQ(range->rect.width, 24.0F);
    EXPECT_FLOAT_EQ(range->rect.height, 16.0F);
    // A height of 0 in the data has to replace the default and not be taken for an absent value;
    // the lines below accordingly lie at height 0 and not 5.
    EXPECT_FLOAT_EQ(range->ProjectorHeight, 0.0F);
    engine.step(0.02);
    // Half of the width 24 puts the left line at -12, and half of the height 16 puts the bottom
    // line at -8.
    EXPECT_EQ(decals[0]->transform().position(), (Engine::Vector3{-12.0F, 0.0F, 0.0F}));
    EXPECT_EQ(decals[3]->transform().position(), (Engine::Vector3{0.0F, 0.0F, -8.0F}));
    for (Engine::DecalProjector* line : {decals[2], decals[3]}) {
        EXPECT_NEAR(line->size.x, 24.0F, 1e-4F);
        EXPECT_FLOAT_EQ(line->size.y, 0.12F) << "the thickness stays";
    }
    EXPECT_FLOAT_EQ(decals[0]->size.x, 0.12F) << "the side lines keep their size";

    // The flag's and the aligner's fields.
    auto* flag = engine.runtime.createObject("flag")->addComponent<BattleMapFlag>();
    flag->deserialize(nlohmann::json{{"direction", 2}});
    EXPECT_EQ(flag->direction, 2);
    auto* align = engine.runtime.createObject("line")->addComponent<BattleHelpLinePosition>();
    align->deserialize(nlohmann::json{{"AlignY", true}});
    // AlignX is absent from the data and has to stay off; reading one axis must not switch on the
    // other.
    EXPECT_FALSE(align->AlignX);
    EXPECT_TRUE(align->AlignY);
}

} // namespace

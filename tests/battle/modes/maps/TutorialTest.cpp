// The tutorial battle: its steps, page sets and pauses, the lone enemy, the
// boss, the poison lesson and the last page.

#include "AdventureScenario.h"
#include "ModelTestSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/MapInfo.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/maps/MapFactory.h"
#include "battle/modes/maps/MapNavHelp.h"
#include "battle/modes/maps/NavHelpUtils.h"
#include "battle/view/BattleViews.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using BattleTest::Entry;
using LockStep::Fix64;
using LockStep::FixVector3;

using AdventureScenario::TutorialCardTable;
using AdventureScenario::TutorialUnitTable;

// A screen that records the tips and the win screen, and keeps the boss on screen.
class RecordingView : public TutorialView {
public:
    void ShowImageTips(std::string_view name) override { tips.emplace_back(name); }
    void OpenWinScreen() override { ++winScreens; }
    void CreateIndicator(const Engine::Vector3& p) override { indicators.push_back(p); }
    // True by default, so only a test that clears the flag holds the script back at an indicator.
    [[nodiscard]] bool IndicatorArrived() const override { return arrived; }
    [[nodiscard]] bool IsUnitInRender(const BattleUnitObject&) const override { return true; }
    std::vector<std::string> tips;
    std::vector<Engine::Vector3> indicators;
    int winScreens = 0;
    bool arrived = true;
};

// Builds a tutorial map with one local player and drives it frame by frame. The state it touches
// is mostly global (map, pause flag, page helper, views), so SetUp and TearDown both put it into a
// known condition.
class TutorialTest : public BattleTest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The reset above cleared the view set; the teardown's reset clears it again.
        BattleViews::Install({.tutorial = &view});
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // loaded tables and a valid map pointer.
        ASSERT_EQ(CardManager::Instance().InitAsync(TutorialCardTable()), std::nullopt);
        ASSERT_EQ(UnitManager::Instance().InitAsync(TutorialUnitTable()), std::nullopt);
        NavHelpUtils::Instance().Reset();
        GameData::g_fixPoisonRingHurt = Fix64(50);
        MapInfo info;
        info.Catalog = MapCatalog::NavHelp;
        info.IsAdventure = true;
        GameData::g_map = MapFactory::Create(Packet::ROOM_ADVENTURE, info, &net).map;
        // A borrowed pointer: g_map owns the map, so this must be fetched again whenever g_map is
        // replaced. The cast gives null if the factory built another kind of map.
        tutorial = dynamic_cast<MapNavHelp*>(GameData::g_map.get());
        ASSERT_NE(tutorial, nullptr);
        // The player has to exist before OnBattleInited, and the tests reach the hero through this
        // pointer.
        local = &Make(Entry(1001, 1, 1, {101}));
        tutorial->OnBattleInited();
    }
    void TearDown() override
    {
        // The page helper and the pause flag outlive the fixture; a test that ends on an open page
        // would otherwise leave the next one paused.
        NavHelpUtils::Instance().Reset();
        GameData::g_bPause = false;
        ModelTest::TearDown();
    }
    // One frame of the loop: paused, the pages advance instead.
    void Frame()
    {
        // The two branches exclude each other: while paused, neither the battle step nor OnLogic
        // runs, so the script can only go on after the pages clear the pause.
        if (GameData::g_bPause) {
            NavHelpUtils::Instance().Update();
        } else {
            Step();
            tutorial->OnLogic();
        }
        // Records changes only, so staying on a step adds nothing. A value entered and left within
        // one frame would not show up.
        if (steps.empty() || steps.back() != tutorial->Step())
            steps.push_back(tutorial->Step());
    }
    // Frames until the step counter shows `step` (at most `limit`).
    void RunToStep(int step, int limit = 200)
    {
        // Runs no frame at all if the counter already shows the step.
        for (int i = 0; i < limit && tutorial->Step() != step; ++i)
            Frame();
        // A fatal failure here leaves only this helper; the calling test continues with its next
        // line.
        ASSERT_EQ(tutorial->Step(), step);
    }
    void PutHeroAt(const Engine::Vector3& v)
    {
        // Writes the logic position directly, so the hero is there at once, without walking any
        // frames.
        local->m_hero->m_fixv3LogicPosition = {Fix64(v.x), Fix64(v.y), Fix64(v.z)};
    }

    RecordingView view;
    std::vector<int> steps{0}; // every value the counter took after a frame
    MapNavHelp* tutorial = nullptr;
    Player* local = nullptr;
};

// Plays the script from step 0 to 21 in one go. Each section starts from the step the previous one
// reached, so the order of the blocks matters.
TEST_F(TutorialTest, TheScriptRunsItsStepsUnderThePauseOfEachPageSet)
{
    EXPECT_TRUE(tutorial->AIStop);
    EXPECT_EQ(tutorial->m_fixNextPoisonLogic, Fix64::Zero) << "no ring poison in the tutorial";
    EXPECT_EQ(tutorial->MapPath(), "MapNavHelp");
    EXPECT_FALSE(tutorial->CanDrawCard());
    Frame();
    EXPECT_TRUE(GameData::g_bPause) << "set A pauses the battle";
    const std::int32_t frame = GameData::g_uGameLogicFrame;
    // Five paused frames follow the one that opened the set: these four leave the battle paused,
    // and the fifth clears the pause.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(tutorial->Step(), 0) << "nothing moves while the pages show";
    EXPECT_EQ(GameData::g_uGameLogicFrame, frame) << "no logic frame runs while paused";
    Frame(); // the fifth page's close resumes
    EXPECT_FALSE(GameData::g_bPause);
    for (int i = 0; i < 6 && tutorial->Step() != 5; ++i) {
        Frame();
    }
    ASSERT_EQ(tutorial->Step(), 5);
    ASSERT_EQ(view.indicators.size(), 1U);
    EXPECT_FLOAT_EQ(view.indicators[0].x, -11.5F);

    // Reaching the point before the indicator has arrived does not count.
    view.arrived = false;
    // The hero already stands on the point while the indicator is still under way. Only the flag
    // changes before the next frame, which shows that both conditions are needed.
    PutHeroAt(tutorial->m_location0);
    Frame();
    EXPECT_EQ(tutorial->Step(), 5);
    view.arrived = true;
    Frame();
    EXPECT_EQ(tutorial->Step(), 6);
    // One frame takes the counter from 6 to 7, and the second runs step 7 and ends on 8.
    PutHeroAt(tutorial->m_location1);
    Frame();
    Frame(); // step 7: the lone enemy
    ASSERT_EQ(tutorial->Step(), 8);
    ASSERT_NE(tutorial->LoneEnemy(), nullptr);
    EXPECT_FALSE(tutorial->AIStop);
    // AIStop is off by now, so it is these two statuses that hold the enemy still and harmless.
    EXPECT_TRUE(tutorial->LoneEnemy()->checkStatus(Status::AttackDisabled));
    EXPECT_TRUE(tutorial->LoneEnemy()->checkStatus(Status::MoveDisabled));
    EXPECT_EQ(tutorial->LoneEnemy()->m_fixv3LogicPosition.y, Fix64::FromRaw(2949));
    RunToStep(9);

    // A spell that missed: the tip, another spell and energy.
    const std::int32_t cards = local->getAllCardAmount();
    // Stands in for a played card; OnPlayerPlaceCardEnd is what sets this flag in play. The next
    // frame must use it up: one tip, one more card, flag cleared.
    tutorial->m_playerPlacedCard = true;
    Frame();
    EXPECT_EQ(view.tips, std::vector<std::string>{"bt_tips_7"});
    EXPECT_EQ(local->getAllCardAmount(), cards + 1);
    EXPECT_FALSE(tutorial->m_playerPlacedCard);
    // A soldier of the player's keeps step 9 after the enemy died.
    UnitCreateParams soldier(101, CardType::Soldier);
    // Created before the enemy dies, so that the enemy's death alone cannot end step 9.
    const auto mine = local->createUnit(soldier, 1, nullptr, nullptr, 0);
    tutorial->LoneEnemy()->killSelf();
    Frame();
    EXPECT_EQ(tutorial->Step(), 9);
    mine.front()->killSelf();
    Frame();
    EXPECT_EQ(tutorial->Step(), 10);
    EXPECT_TRUE(GameData::g_troopManager->getTroop(2)->m_listPlayer.empty()) << "the lone enemy's player left";

    RunToStep(15);
    EXPECT_GE(local->getAllCardAmount(), 10) << "the fresh deck";
    RunToStep(16);
    Frame();
    EXPECT_EQ(tutorial->Step(), 16) << "waits for a soldier on the map";
    // With a soldier present, the first frame leaves step 16 and the second runs step 17, which
    // brings the boss and ends on 18.
    local->createUnit(soldier, 1, nullptr, nullptr, 0);
    Frame();
    Frame(); // step 17: the boss
    ASSERT_NE(tutorial->Boss(), nullptr);
    ASSERT_NE(tutorial->Boss()->m_hero, nullptr);
    EXPECT_EQ(tutorial->Boss()->m_hero->m_unitBase->m_id, 3003) << "a hero of its race";
    for (int i = 0; i < 30 && tutorial->Step() == 18; ++i)
        Frame();
    ASSERT_EQ(tutorial->Step(), 19) << "paused " << GameData::g_bPause << " frame " << GameData::g_uGameLogicFrame
                                    << " until " << tutorial->m_fDelayFrame;
    RunToStep(20);
    EXPECT_GT(tutorial->m_poisonDelay, Fix64::Zero) << "the boss was on screen";
    // Twice the usual limit: at 15 frames a second, 400 frames cover about 26 seconds of battle
    // instead of 13.
    RunToStep(21, 400);
    // Every frame above went through Frame(), so this is the complete path; the counter jumps
    // straight from 1 to 4.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}))
        << "never 2 or 3";
}

TEST_F(TutorialTest, ThePoisonShowsFirstThenHurtsMoreEachStep)
{
    // Jumps straight to the poison step instead of playing the script up to it.
    tutorial->m_step = 21;
    const Fix64 start = GameData::g_fixGameLogicTime;
    // Puts the first tick one frame ahead, so the 5 second rhythm starts with the loop. That is 75
    // frames per tick, and a fifth tick would fall just past frame 300.
    tutorial->m_fixNextPoisonLogic = start + GameData::g_fixFrameLen;
    const Fix64 full = local->m_hero->m_fixHp;
    std::vector<std::int32_t> lost;
    for (int i = 0; i < 300; ++i) {
        const Fix64 before = local->m_hero->m_fixHp;
        Frame();
        // Only a drop in health is recorded, so the first tick, which does no damage, leaves no
        // entry: four ticks, three losses. Those are 3, 5 and 7 times the 50 set in SetUp.
        if (local->m_hero->m_fixHp < before)
            lost.push_back(static_cast<std::int32_t>(before - local->m_hero->m_fixHp));
    }
    // 300 frames are 20 s: ticks at 0, 5, 10, 15 s; the first only shows.
    EXPECT_EQ(lost, (std::vector<std::int32_t>{150, 250, 350}));
    EXPECT_LT(local->m_hero->m_fixHp, full);
}

TEST_F(TutorialTest, ALostTeamOrLeavingShowsTheLastPageOnceAndItsCloseOpensTheWinScreen)
{
    struct Case {
        const char* name;
        bool leave;
    };
    // The leave case must come first: it keeps the hero alive for the second case, which kills it.
    for (const Case c : {Case{"leave", true}, Case{"hero death with no enemy player", false}}) {
        SCOPED_TRACE(c.name);
        if (c.leave)
            tutorial->CloseTraining();
        else
            local->m_hero->killSelf(); // the enemy troop has no players yet: it counts as dead
        EXPECT_TRUE(GameData::g_bPause);
        ASSERT_NE(NavHelpUtils::Instance().Builder, nullptr);
        EXPECT_TRUE(NavHelpUtils::Instance().Builder->Save);
        EXPECT_EQ(NavHelpUtils::Instance().Builder->Index, 5);
        // Called while the last page is still open. The single win screen counted below shows that
        // the end was not handled twice.
        tutorial->CloseTraining(); // a second end changes nothing
        // One update is enough to close the last page, and the close opens the win screen.
        NavHelpUtils::Instance().Update();
        EXPECT_EQ(view.winScreens, 1);
        EXPECT_TRUE(GameData::g_bPause) << "the battle stays paused";
        // The second case starts unpaused and with a zero count, so its own checks cannot pass on
        // what the first case left behind.
        if (c.leave) {
            // A fresh tutorial for the next case.
            GameData::g_bPause = false;
            view.winScreens = 0;
            MapInfo info;
            info.Catalog = MapCatalog::NavHelp;
            info.IsAdventure = true;
            GameData::g_map = MapFactory::Create(Packet::ROOM_ADVENTURE, info, &net).map;
            // The old pointer belonged to the map just replaced.
            tutorial = dynamic_cast<MapNavHelp*>(GameData::g_map.get());
        }
    }
}

TEST_F(TutorialTest, UpToStepFourOnlyTheTreasureTroopsTowersTakeACard)
{
    const auto card = std::make_shared<CardData>(1, CardManager::Instance().getCardById(101), 1, 0);
    Engine::LogCapture log;
    EXPECT_FALSE(tutorial->OnPlayerPlaceCardBegin(*local, *card, Fix64::Zero, Fix64::Zero));
    EXPECT_EQ(view.tips, std::vector<std::string>{"bt_tips_4"});
    // Step 0 refused the card above; 5 is the first step at which the same call is accepted.
    tutorial->m_step = 5;
    EXPECT_TRUE(tutorial->OnPlayerPlaceCardBegin(*local, *card, Fix64::Zero, Fix64::Zero));
    // This sets the flag that step 9 reads to notice a spell that missed.
    tutorial->OnPlayerPlaceCardEnd(*local, 101, 1);
    EXPECT_TRUE(tutorial->m_playerPlacedCard);
}

} // namespace

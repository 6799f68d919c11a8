// The computer player reads a plain map's own hooks (a MapObject that does
// not derive from AIMap): its state-kind lists become the state classes'
// builders, and AIStop, GetEnemyUnit, ForceGetEnemy, GetPlaceRect, the
// treasure box check, the treasure-team player and the pick-up check answer
// for it; the map's pulls reach the computer player's state machine through
// the MapAIStates the computer player hands the map.

#include "ModelTestSupport.h"
#include "OpenGrid.h"

#include "battle/core/MapAIStates.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/AIStateAttack.h"
#include "battle/modes/ai/AIStateAvoid.h"
#include "battle/modes/ai/AIStateKinds.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/MapTreasure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector2;
using LockStep::FixVector3;

// A map with hooks of its own and nothing of AIMap.
class HookMap : public BattleTest::TestMap {
public:
    // The map names state kinds, not builders. The first list becomes the machine's builders and
    // the second its buildersNoTarget, with the order kept, because the list order is the order of
    // preference.
    AIStateBuilderLists CreateAIStateManager(const PlayerAI&) override
    {
        return {{AIStateKind::Avoid_Magic, AIStateKind::Attack_LongestUnit},
                {AIStateKind::MoveToExceedDistanceTreasure_Box}};
    }
    // The argument is ignored: the answer is whatever the test last put in enemy, so a test can
    // change the target between two frames without rebuilding the map.
    BattleUnitObject* GetEnemyUnit(BattleUnitObject&) override { return enemy; }
    // The two components differ, so an answer with them swapped, or a default of zero, would not
    // pass for this one.
    FixVector2 GetPlaceRect(const Player&) override { return {Fix64(3), Fix64(7)}; }
    PickCheckResult CanPickupTreasure(UnitTreasure&, Player&) override { return verdict; }

    BattleUnitObject* enemy = nullptr;
    // Starting at OK lets the pick-up check say yes first, so the later change to NO_Energy is
    // seen as a change of answer.
    PickCheckResult verdict = PickCheckResult::OK;
};

// Sets up one computer player, one human and the treasure player on a HookMap that is the global
// map. Tests change the hooks object and then look at what the computer player or its state
// machine makes of it.
class AIMapHooksTest : public BattleTest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        hooks = std::make_shared<HookMap>();
        // The global map and the fixture's own map pointer must name the same object, and both are
        // set before the first Make, so the computer player is built with these hooks in place.
        GameData::g_map = hooks;
        map = hooks;
        // AIManager is reached through one shared instance, so what it holds would carry over from
        // test to test. It is emptied before the players are made and again in TearDown.
        AIManager::Instance().Clear();
        Packet::PlayerPacket p = BattleTest::Entry(2001, 1, 1, {});
        p.set_aiopen(1);
        p.set_aitime(100);
        // The cast is to a reference, so it throws std::bad_cast if Make built another kind of
        // player; a wrong entry fails here and not later through a null pointer.
        ai = &dynamic_cast<PlayerAI&>(Make(p));
        human = &Make(BattleTest::Entry(2002, 2, 2, {}));
        treasure = &Make(BattleTest::Entry(3000, 0, 0, {}));
        // One frame runs before the heroes are checked. Box and the tests below read m_hero
        // without a check of their own, so this assertion is their precondition.
        StepEmpty();
        ASSERT_TRUE(ai->m_hero && human->m_hero);
    }
    void TearDown() override
    {
        AIManager::Instance().Clear();
        ModelTest::TearDown();
    }
    // A treasure unit of `id` at `dx` from the computer hero, owned by the treasure player.
    std::shared_ptr<UnitTreasure> Box(std::int32_t id, Fix64 dx)
    {
        auto row = std::make_shared<UnitBase>();
        row->m_id = id;
        row->m_unitType = CardType::Treasure;
        row->m_unitWidth = Fix64::ZeroPointFive;
        // The fixture keeps its own reference to the row, so the row lives as long as the test
        // whatever the unit holds.
        rows.push_back(row);
        auto u = std::make_shared<UnitTreasure>();
        u->m_unitBase = row;
        u->m_player = treasure;
        const FixVector3 h = ai->m_hero->m_fixv3LogicPosition;
        // The offset is taken from where the hero stands at the time of the call and lies on the x
        // axis alone, so dx is also the distance: a dx of 2 puts the box exactly 2 away. The box
        // does not follow the hero afterwards.
        u->m_fixv3LogicPosition = {h.x + dx, h.y, h.z};
        // The unit joins the treasure player's list and nothing else. A test that needs the map to
        // know of it has to wrap it in a MapTreasure as well.
        treasure->m_listUnits.push_back(u);
        return u;
    }

    // As a member, the grid exists before SetUp runs and goes away after TearDown.
    PathTest::OpenGrid grid;
    std::shared_ptr<HookMap> hooks;
    // This pointer and the two below are borrowed from the references Make returns; the fixture
    // does not own the players.
    PlayerAI* ai = nullptr;
    Player* human = nullptr;
    Player* treasure = nullptr;
    std::vector<std::shared_ptr<UnitBase>> rows;
};

TEST_F(AIMapHooksTest, EachMapHookReachesTheComputerPlayer)
{
    // The same address twice means that the reader is not rebuilt for each call, which is what
    // lets the test hold on to one reference further down.
    ASSERT_EQ(&AIMap::Current(), &AIMap::Current()) << "one answer";
    // If this cast succeeded, the test would exercise an AIMap's own answers and say nothing about
    // a plain map.
    ASSERT_EQ(dynamic_cast<AIMap*>(GameData::g_map.get()), nullptr) << "the map is no AIMap";
    const AIStateManager& machine = *ai->GetAIStateManager();
    // The lists are compared by address, so they must hold the classes' shared builder objects
    // themselves, in the order the map named the kinds.
    EXPECT_EQ(machine.builders,
              (std::vector<AIStateBuilder*>{&AIStateAvoid_Magic::builder, &AIStateAttack_LongestUnit::builder}));
    EXPECT_EQ(machine.buildersNoTarget,
              std::vector<AIStateBuilder*>{&AIStateMoveToExceedDistanceTreasure_Box::builder});
    // HookMap never names a builder for the forced pick. The machine still has one, and it is the
    // same object as the one in the no-target list.
    EXPECT_EQ(machine.m_forcePickTreasureBuilder, &AIStateMoveToExceedDistanceTreasure_Box::builder);

    const std::shared_ptr<UnitTreasure> box = Box(TreasureId::Box, Fix64(2));
    // One row checks one hook in three steps. The unset step guards against an answer that would
    // have been right even without the hook.
    struct Case {
        const char* name;
        std::function<bool()> unset; // the answer before the map sets anything
        std::function<void()> set;
        std::function<bool()> answered;
    };
    // Bound once, before any hook is set. The later answers can only change if each call reads the
    // map anew instead of returning a copy taken here.
    AIMap& reads = AIMap::Current();
    // The rows run in order on one map and nothing is undone, so a later row sees the hooks set by
    // the earlier ones. Rows whose unset step just returns true have no before state to compare.
    const Case cases[] = {
        {"AIStop", [&] { return !reads.AIStop(); }, [&] { hooks->AIStop = true; }, [&] { return reads.AIStop(); }},
        {"ForceGetEnemy", [&] { return !reads.ForceGetEnemy(); }, [&] { hooks->m_bForceGetEnemy = true; },
         [&] { return reads.ForceGetEnemy(); }},
        {"GetEnemyUnit", [&] { return reads.GetEnemyUnit(*ai->m_hero) == nullptr; },
         [&] { hooks->enemy = human->m_hero.get(); },
         [&] { return reads.GetEnemyUnit(*ai->m_hero) == human->m_hero.get(); }},
        {"GetPlaceRect", [] { return true; }, [] {},
         [&] { return reads.GetPlaceRect(*ai) == FixVector2(Fix64(3), Fix64(7)); }},
        {"CheckHasTreasureBox", [&] { return !reads.CheckHasTreasureBox(); },
         [&] {
             // The map entry is made from an id, a position and a number, and gets its unit in a
             // separate call. Both steps are done before the box check is asked.
             hooks->m_listTreasure.push_back(std::make_shared<MapTreasure>(TreasureId::Box, FixVector3::Zero, 60));
             hooks->m_listTreasure.back()->Unit(box);
         },
         [&] { return reads.CheckHasTreasureBox(); }},
        {"the treasure-team player", [] { return true; }, [&] { hooks->m_player = treasure; },
         [&] { return reads.TreasurePlayer() == treasure; }},
        {"CanPickupTreasure", [&] { return reads.CanPickupTreasure(*box, *ai); },
         [&] { hooks->verdict = MapObject::PickCheckResult::NO_Energy; },
         [&] { return !reads.CanPickupTreasure(*box, *ai); }},
        {"the box's price", [&] { return reads.TreasureUseEnergy(*box) == 0; }, [&] { box->m_useEnergy = 3; },
         [&] { return reads.TreasureUseEnergy(*box) == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.unset());
        c.set();
        EXPECT_TRUE(c.answered());
    }
}

// Three stretches of five frames each: stopped, running without an enemy from the map, and running
// with one. One hook changes between stretches, so a different result can be put down to that
// hook.
TEST_F(AIMapHooksTest, TheStoppedMapLeavesTheHeroAndTheForcedEnemyIsChased)
{
    hooks->m_bForceGetEnemy = true;
    hooks->AIStop = true;
    // SetUp has already run a frame, which may have left a target locked, so the lock is cleared
    // to give the later null check a known start.
    ai->m_lockTarget = nullptr;
    // With both builder lists empty no behaviour state can be chosen, so any movement in this test
    // comes from chasing the locked target.
    ai->GetAIStateManager()->builders.clear();
    ai->GetAIStateManager()->buildersNoTarget.clear();
    const FixVector3 before = ai->m_hero->m_fixv3LogicPosition;
    for (int i = 0; i < 5; ++i)
        StepEmpty();
    EXPECT_EQ(ai->m_hero->m_fixv3LogicPosition, before) << "stopped";
    hooks->AIStop = false;
    for (int i = 0; i < 5; ++i)
        StepEmpty();
    // The human's hero is on the field all this time, yet the map answers null. The lock staying
    // null shows that there is no fallback to a search of the computer player's own.
    EXPECT_EQ(ai->m_lockTarget, nullptr) << "only the map's enemy is looked for";
    EXPECT_EQ(ai->m_hero->m_fixv3LogicPosition, before);
    hooks->enemy = human->m_hero.get();
    for (int i = 0; i < 5; ++i)
        StepEmpty();
    EXPECT_EQ(ai->m_lockTarget, human->m_hero.get());
    EXPECT_NE(ai->m_hero->m_fixv3LogicPosition, before) << "the map's enemy is chased";
}

// The steps build on one another in a single machine: no state, a plain move-to, an energy state
// put in front of it, a replacement, and at last the forced pick after a clear.
TEST_F(AIMapHooksTest, ThePullsReachTheStateMachine)
{
    ASSERT_TRUE(hooks->m_aiStates) << "handed over by the computer player";
    MapAIStates& pulls = *hooks->m_aiStates;
    AIStateManager& machine = *ai->GetAIStateManager();
    machine.builders.clear(); // only the pulls make states here
    // The answer is empty in two cases: a computer player without a current state, as here, and a
    // player that is no computer player, as in the next check.
    EXPECT_FALSE(pulls.CurrentState(*ai));
    EXPECT_FALSE(pulls.CurrentState(*human)) << "no computer player";
    // This kind does have a builder, so the refusal is due to the player.
    EXPECT_FALSE(pulls.InsertFromBuilder(*human, AIStateKind::MoveToTreasure_Energy, true));

    machine.SetCurrentAiState(std::make_shared<AIStateMoveTo>(*ai, FixVector3(Fix64(3), Fix64::Zero, Fix64::Zero)));
    auto current = pulls.CurrentState(*ai);
    ASSERT_TRUE(current);
    // The plain move-to class has no kind of its own, so the map sees it as Other and still learns
    // whether it can be cancelled.
    EXPECT_EQ(current->kind, AIStateKind::Other);
    EXPECT_EQ(current->canCancel, machine.CurrentAiState()->CanCancel());

    // The treasure player is set before the insertion that is refused, so what is lacking there is
    // the energy unit. The same call succeeds once Box has added one.
    hooks->m_player = treasure;
    EXPECT_FALSE(pulls.InsertFromBuilder(*ai, AIStateKind::MoveToTreasure_Energy, true)) << "no energy in vision";
    const std::shared_ptr<UnitTreasure> energy = Box(TreasureId::CentreEnergy, Fix64(2));
    // Kept for identity checks: the pointer is compared below and never dereferenced.
    AIState* moveTo = machine.CurrentAiState();
    EXPECT_TRUE(pulls.InsertFromBuilder(*ai, AIStateKind::MoveToTreasure_Energy, true));
    current = pulls.CurrentState(*ai);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->kind, AIStateKind::MoveToTreasure_Energy);
    EXPECT_FALSE(current->canCancel);
    EXPECT_EQ(machine.CurrentAiState()->NextState().get(), moveTo) << "the move-to follows it";

    EXPECT_TRUE(pulls.ReplaceFromNewBuilder(*ai, AIStateKind::MoveToTreasure_Energy, true));
    EXPECT_EQ(pulls.CurrentState(*ai)->kind, AIStateKind::MoveToTreasure_Energy);
    // Insertion keeps the old state as the follow-up. Replacement puts a new energy state in the
    // current one's place, and the move-to must not come forward through it.
    EXPECT_NE(machine.CurrentAiState(), moveTo);
    EXPECT_FALSE(pulls.ReplaceFromNewBuilder(*ai, AIStateKind::Other, true)) << "no builder";

    // The forced pick goes to the machine's exceed-distance box builder.
    machine.ClearCurrentAiState();
    // The machine refuses a forced pick while the map has no treasure box, so the entry and its
    // unit have to be there first.
    hooks->m_listTreasure.push_back(std::make_shared<MapTreasure>(TreasureId::Box, FixVector3::Zero, 60));
    hooks->m_listTreasure.back()->Unit(Box(TreasureId::Box, Fix64(4)));
    // The pick is allowed from the given time on. The clock stands at 100 and the call below
    // passes 10, so the wait is over.
    GameData::g_fixGameLogicTime = Fix64(100);
    pulls.ForceToPickTreasure(*ai, 10, false);
    current = pulls.CurrentState(*ai);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->kind, AIStateKind::MoveToExceedDistanceTreasure_Box);
    EXPECT_FALSE(current->canCancel);
    // Starting the pick uses up the permission, so a second call would do nothing until the timer
    // is reset.
    EXPECT_FALSE(machine.CanForceToPickTreasure());
}

TEST(AIStateKinds, EveryKindButOtherHasItsClassesBuilders)
{
    // The loop relies on the kinds being numbered without gaps from 0 with Other last. A kind
    // added before Other is covered at once and needs both a shared and a new builder; one added
    // after it would not be visited.
    for (std::int32_t k = 0; k <= static_cast<std::int32_t>(AIStateKind::Other); ++k) {
        const auto kind = static_cast<AIStateKind>(k);
        SCOPED_TRACE(k);
        const bool hasClass = kind != AIStateKind::Other;
        EXPECT_EQ(AIStateKinds::SharedBuilder(kind) != nullptr, hasClass);
        const std::unique_ptr<AIStateBuilder> fresh = AIStateKinds::NewBuilder(kind);
        EXPECT_EQ(fresh != nullptr, hasClass);
        if (fresh) {
            // The fresh builder belongs to its unique_ptr, which deletes it. Handing out the
            // shared static object here would destroy it at the end of the scope.
            EXPECT_NE(fresh.get(), AIStateKinds::SharedBuilder(kind));
        }
    }
    // Two kinds go in and one builder comes out: Other leaves no null entry in the list for the
    // machine to trip over.
    EXPECT_EQ(AIStateKinds::SharedBuilders({AIStateKind::Other, AIStateKind::Avoid_Hurt3}),
              std::vector<AIStateBuilder*>{&AIStateAvoid_Hurt3::builder})
        << "a kind without a class is skipped";
}

} // namespace

namespace {

// The base map's own per-frame rule: a live centre energy box in the hero's
// vision puts an energy state in front of the computer player's machine.
TEST_F(AIMapHooksTest, TheBaseMapsEnergyPullReachesTheStateMachine)
{
    AIStateManager& machine = *ai->GetAIStateManager();
    // With no builders and no current state, a state found after OnLogic can only have been put
    // there by the map's pull.
    machine.builders.clear();
    machine.ClearCurrentAiState();
    hooks->m_player = treasure;
    hooks->m_mtCenterEnergyBox = std::make_shared<MapTreasure>(TreasureId::CentreEnergy, FixVector3::Zero, 60);
    hooks->m_mtCenterEnergyBox->Unit(Box(TreasureId::CentreEnergy, Fix64(2)));
    // The qualified name calls MapObject's version directly, past any override in a derived map.
    // Just the map's part of the frame runs, so the state is seen as the pull left it.
    hooks->MapObject::OnLogic();
    ASSERT_TRUE(machine.CurrentAiState());
    EXPECT_EQ(machine.CurrentAiState()->className(), AIStateMoveToTreasure_Energy::kClassName);
    // The energy box and its unit stay as they were. The hand-over pointer is the one thing taken
    // away, so the missing state below is down to it.
    hooks->m_aiStates.reset();
    machine.ClearCurrentAiState();
    hooks->MapObject::OnLogic();
    EXPECT_FALSE(machine.CurrentAiState()) << "without the computer players' side the pull does nothing";
}

} // namespace

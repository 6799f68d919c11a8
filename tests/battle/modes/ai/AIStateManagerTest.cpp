// The behaviour state machine: choice by builder priority, one-time
// builders, pre-emption by the first builder, insertion and follow-ups, the
// counter-pairing freeze, clearing, and the forced treasure pick; and the
// move-to and hold states.

#include "AITestSupport.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/AIStateHoldPosition.h"
#include "battle/modes/ai/AIStateMoveTo.h"

#include <gtest/gtest.h>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;

// Drives the state machine by hand through logicUpdate, with scripted builders that count how
// often they are asked and counting states that record their frames and stops.
class AIStateManagerTest : public AIFixture {
protected:
    // The player is made at first use and not in SetUp, so a test can script aiMap before the
    // machine exists. Later calls return the same player.
    PlayerAI& Ai()
    {
        if (!m_player)
            m_player = &MakeAI(2001, 1, {101, 102});
        return *m_player;
    }
    AIStateManager& States() { return *Ai().GetAIStateManager(); }
    // The name and life are captured by value, so the maker can outlive the call. A life of n
    // makes a state that stops in its n-th frame; 0 makes one that goes on until something else
    // ends it.
    static auto Maker(const std::string& name, int life = 0)
    {
        return [name, life](PlayerAI& p) { return std::make_shared<CountingState>(p, name, life); };
    }

    PlayerAI* m_player = nullptr;
};

TEST_F(AIStateManagerTest, WithoutAnyBuilderNothingIsChosen)
{
    ScriptedBuilder none;
    // A scripted builder without a make function yields no state but still counts the question, so
    // the test can tell being asked in vain from not being asked.
    aiMap->builders = {&none};
    States().logicUpdate();
    EXPECT_EQ(States().CurrentAiState(), nullptr);
    EXPECT_EQ(none.asked, 1);
    // With no current state nothing claims the hero, so both moving and attacking are left free.
    EXPECT_TRUE(States().CanMove());
    EXPECT_TRUE(States().CanAttack());
}

TEST_F(AIStateManagerTest, TheFirstBuilderThatMakesAStateWinsAndItRunsAtOnce)
{
    ScriptedBuilder none, second, third;
    second.make = Maker("B");
    third.make = Maker("C");
    // The list order is the priority. The empty builder stands first on purpose: the first builder
    // may be asked again to pre-empt a current state, and this one has nothing to offer.
    aiMap->builders = {&none, &second, &third};
    States().logicUpdate();
    ASSERT_NE(States().CurrentAiState(), nullptr);
    EXPECT_EQ(States().CurrentAiState()->className(), "B");
    // The search ends at the first builder that makes a state, so later ones are not even asked.
    EXPECT_EQ(third.asked, 0);
    EXPECT_EQ(static_cast<CountingState*>(States().CurrentAiState())->executed, 1);
    States().logicUpdate();
    EXPECT_EQ(second.asked, 1) << "a current state is kept, not re-made";
    EXPECT_EQ(static_cast<CountingState*>(States().CurrentAiState())->executed, 2);
}

TEST_F(AIStateManagerTest, AOneTimeBuilderLeavesTheListInTheFrameItMakesAState)
{
    // GameType 3v3: no pre-emption, so only the choice asks the builders.
    GameData::g_GameType.store(Packet::ROOM_3V3);
    ScriptedBuilder once;
    once.make = Maker("Once", 1);
    // This flag marks the builder as one-time: the machine drops it from its list as soon as it
    // has made a state.
    once.NeedRmove(true);
    aiMap->builders = {&once};
    States().logicUpdate();
    EXPECT_EQ(once.asked, 1);
    EXPECT_TRUE(States().builders.empty());
    // A single update chooses the state, runs its one frame and clears it. The second update finds
    // an empty list, so the count of questions stays at 1.
    EXPECT_EQ(States().CurrentAiState(), nullptr) << "it stopped after one frame";
    States().logicUpdate();
    EXPECT_EQ(once.asked, 1);
}

// The rows share one machine, so each has to replace both the current state and the builder list
// before it runs its single frame.
TEST_F(AIStateManagerTest, TheFirstBuilderPreemptsOnlyInOneAgainstOneAndTwoAgainstTwo)
{
    struct Case {
        const char* name;
        Packet::RoomType room;
        const char* current;
        bool cancelInDistance;
        bool preempted;
    };
    const Case cases[] = {
        {"one against one", Packet::ROOM_SINGLE, "Avoid", true, true},
        {"two against two", Packet::ROOM_2V2, "Avoid", true, true},
        {"three against three", Packet::ROOM_3V3, "Avoid", true, false},
        {"not cancellable in distance", Packet::ROOM_SINGLE, "Avoid", false, false},
        {"an arsenal-tower attack itself", Packet::ROOM_SINGLE, "AIStateAttack_ArsenalTower", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_GameType.store(c.room);
        ScriptedBuilder first;
        first.make = Maker("Tower");
        aiMap->builders = {&first};
        AIStateManager& states = States();
        // SetCurrentAiState drops what it is offered while another state is current, so the state
        // left by the previous row has to go first.
        states.ClearCurrentAiState();
        auto current = std::make_shared<CountingState>(Ai(), c.current);
        current->cancelInTargetDistance = c.cancelInDistance;
        states.SetCurrentAiState(current);
        // The machine already exists after the first row, so its list is set directly. The builder
        // is local to the loop body, and the list must point at this row's before the update asks
        // it.
        states.builders = {&first};
        states.logicUpdate();
        ASSERT_NE(states.CurrentAiState(), nullptr);
        EXPECT_EQ(states.CurrentAiState()->className(), c.preempted ? "Tower" : c.current);
        EXPECT_EQ(current->Stopped(), c.preempted);
        // A pre-empted state is stopped before it gets its frame, hence 0; a state that is kept
        // runs its normal single frame.
        EXPECT_EQ(current->executed, c.preempted ? 0 : 1);
    }
}

// Over four updates the long state runs in the first, the short one in the second and third, and
// the long one again in the fourth. The builder is asked once, in the first.
TEST_F(AIStateManagerTest, AnInsertedStateRunsFirstAndTheDisplacedOneContinuesUnmade)
{
    GameData::g_GameType.store(Packet::ROOM_3V3);
    ScriptedBuilder builder;
    builder.make = Maker("Long");
    aiMap->builders = {&builder};
    States().logicUpdate();
    auto* displaced = static_cast<CountingState*>(States().CurrentAiState());
    auto inserted = std::make_shared<CountingState>(Ai(), "Short", 2);
    // Insertion makes the new state current and keeps the displaced one as its follow-up, without
    // stopping it. That is why the long state can go on later with its frame count intact.
    States().InsertState(inserted);
    States().logicUpdate();
    EXPECT_EQ(States().CurrentAiState(), inserted.get());
    States().logicUpdate();
    EXPECT_EQ(inserted->executed, 2);
    EXPECT_EQ(States().CurrentAiState(), displaced) << "handed over at the end of the step that stopped it";
    EXPECT_FALSE(displaced->Stopped());
    EXPECT_EQ(displaced->executed, 1);
    States().logicUpdate();
    EXPECT_EQ(displaced->executed, 2);
    EXPECT_EQ(builder.asked, 1);
}

TEST_F(AIStateManagerTest, AFollowUpIsKeptOnceAndASecondIsRefused)
{
    auto first = std::make_shared<CountingState>(Ai(), "A", 1);
    auto second = std::make_shared<CountingState>(Ai(), "B", 1);
    auto third = std::make_shared<CountingState>(Ai(), "C", 1);
    first->next(second);
    // The follow-up slot is filled once. The second offer is ignored and does not replace the
    // first, so a state already waiting is not lost.
    first->next(third);
    EXPECT_EQ(first->NextState(), second);
    GameData::g_GameType.store(Packet::ROOM_3V3);
    States().SetCurrentAiState(first);
    States().SetCurrentAiState(third);
    EXPECT_EQ(States().CurrentAiState(), first.get()) << "offered while one is current: dropped";
    States().logicUpdate();
    EXPECT_EQ(States().CurrentAiState(), second.get());
    States().logicUpdate();
    EXPECT_EQ(States().CurrentAiState(), nullptr);
    // A state's stop can be called twice, by its own ending and by the clearing that follows, so
    // stopping must bear repetition.
    EXPECT_EQ(second->stops, 2) << "stopped by itself, then once more when cleared";
    EXPECT_EQ(third->executed, 0);
}

TEST_F(AIStateManagerTest, WhileACounterPairingIsWorkedOnNoStateIsChosenButACurrentOneRuns)
{
    GameData::g_GameType.store(Packet::ROOM_3V3);
    ScriptedBuilder builder;
    builder.make = Maker("X");
    aiMap->builders = {&builder};
    // An empty pairing is enough: the machine looks at whether one is locked, not at what is in
    // it.
    Ai().m_lockedAgainstCard = std::make_shared<AIAgainstCard>();
    States().logicUpdate();
    EXPECT_EQ(States().CurrentAiState(), nullptr);
    EXPECT_EQ(builder.asked, 0);
    auto running = std::make_shared<CountingState>(Ai(), "Y");
    // The state is set directly, since the pairing blocks the choice from builders. Once current,
    // it gets its frame as usual.
    States().SetCurrentAiState(running);
    States().logicUpdate();
    EXPECT_EQ(running->executed, 1);
}

TEST_F(AIStateManagerTest, ClearingStopsAndCancellingHonoursCanCancel)
{
    auto state = std::make_shared<CountingState>(Ai(), "A");
    States().SetCurrentAiState(state);
    // Clearing stops the state without asking it, whereas the cancel below first asks CanCancel
    // and leaves a refusing state in place.
    States().ClearCurrentAiState();
    EXPECT_EQ(state->stops, 1);
    EXPECT_EQ(States().CurrentAiState(), nullptr);

    // The last argument makes the move a forced one that refuses to be cancelled. Without it a
    // move-to can be cancelled, as a later test shows.
    auto forced = std::make_shared<AIStateMoveTo>(Ai(), Ai().m_hero.get(), Fix64::One, true);
    EXPECT_FALSE(forced->CanCancel());
    States().SetCurrentAiState(forced);
    States().CancelCurrentAiState();
    EXPECT_EQ(States().CurrentAiState(), forced.get());
    EXPECT_FALSE(States().CanMove()) << "a move-to state keeps the hero to itself";
    EXPECT_FALSE(States().CanAttack());
}

TEST_F(AIStateManagerTest, AForcedTreasurePickStartsOncePerPermission)
{
    ScriptedBuilder pick;
    pick.make = Maker(std::string(AIStateManager::kExceedDistanceTreasureBox));
    aiMap->forcePick = &pick;
    AIStateManager& states = States();
    // A time of zero has long passed, so the timer cannot be what holds the pick back here; the
    // missing box is.
    states.ForceToPickTreasure(Fix64::Zero, true);
    EXPECT_EQ(pick.asked, 0) << "no treasure box on the map";
    aiMap->hasTreasureBox = true;
    GameData::g_fixGameLogicTime = Fix64(5);
    // The clock stands at 5. A time of 6 is still ahead and is refused, while 5 is accepted
    // further down, so the comparison includes equality.
    states.ForceToPickTreasure(Fix64(6), true);
    EXPECT_EQ(pick.asked, 0) << "the timer has not run out";
    auto avoid = std::make_shared<CountingState>(Ai(), "Avoid");
    states.SetCurrentAiState(avoid);
    states.ForceToPickTreasure(Fix64(5), true);
    EXPECT_EQ(pick.asked, 1);
    // The pick does not queue behind the running state or keep it as a follow-up; it stops that
    // state and takes its place.
    EXPECT_EQ(avoid->stops, 1) << "another state is cleared for it";
    EXPECT_EQ(states.CurrentAiState()->className(), AIStateManager::kExceedDistanceTreasureBox);
    EXPECT_FALSE(states.CanForceToPickTreasure());
    states.ClearCurrentAiState();
    // The box is there, the time has passed and no state is current, so the spent permission is
    // all that is left to refuse this call.
    states.ForceToPickTreasure(Fix64::Zero, true);
    EXPECT_EQ(pick.asked, 1) << "no permission until the timer is reset";
    states.ResetPickTreasureTime();
    EXPECT_FALSE(states.CanForceToPickTreasure()) << "a reset needs its own permission";
    // Two permissions work together: this one allows a single reset, and the reset in turn allows
    // the next forced pick. The last check shows that the reset has used it up.
    states.CanResetPickTreasureTime(true);
    states.ResetPickTreasureTime();
    EXPECT_TRUE(states.CanForceToPickTreasure());
    EXPECT_EQ(states.ForceToPickTreasureTime(), Fix64(5));
    EXPECT_FALSE(states.CanResetPickTreasureTime());
}

TEST_F(AIStateManagerTest, AMoveToPointStopsOnArrivalAndTheCardPassRunsNextFrame)
{
    PlayerAI& p = Ai();
    UnitHero& hero = *p.m_hero;
    const FixVector3 start = hero.m_fixv3LogicPosition;
    const FixVector3 goal = start + FixVector3{Fix64::One, Fix64::Zero, Fix64::Zero};
    auto move = std::make_shared<AIStateMoveTo>(p, goal);
    EXPECT_TRUE(move->CancelForLockedByUnit()) << "a point is never a holder";
    // rfind with position 0 matches only at the start of the text, so this checks the prefix and
    // leaves the printed coordinates open.
    EXPECT_EQ(move->ToString().rfind("AIStateMoveTo, m_lockPosition: ", 0), 0U);
    // The next card is put far into the future, so the check after arrival can see that the state
    // itself has pulled it back to the present logic time.
    p.m_fixNextPlaceCard = Fix64(1000);
    GameData::g_GameType.store(Packet::ROOM_3V3);
    States().SetCurrentAiState(move);
    int frames = 0;
    while (States().CurrentAiState() && frames < 100) {
        States().logicUpdate();
        ++frames;
    }
    // Reaching 100 frames would mean that the move never ended; asserting here keeps the arrival
    // checks from running on a hero still under way.
    ASSERT_LT(frames, 100);
    EXPECT_TRUE(move->MoveCompleted());
    // Arrival means being within the threshold of the goal and not exactly on it, so the distance
    // is tested instead of equality.
    EXPECT_LE(FixVector3::Distance(hero.m_fixv3LogicPosition, goal), GameData::g_fixMoveCompletedThreshold);
    EXPECT_EQ(p.m_fixNextPlaceCard, GameData::g_fixGameLogicTime);
    EXPECT_EQ(hero.m_fixCurrentMoveSpeed, Fix64::Zero);
}

TEST_F(AIStateManagerTest, AMoveToUnitIsKeptForAHolderOnly)
{
    PlayerAI& p = Ai();
    Player& enemy = Make(BattleTest::Entry(2002, 2, 2, {}));
    // The state lives on the stack and is only questioned, never handed to the machine, so it
    // needs no shared owner.
    AIStateMoveTo toHero(p, enemy.m_hero.get());
    EXPECT_TRUE(toHero.CancelForLockedByUnit());
    EXPECT_TRUE(toHero.SameTarget(enemy.m_hero.get()));
    EXPECT_TRUE(toHero.CanCancel());
    EXPECT_EQ(toHero.LockPosition(), enemy.m_hero->m_fixv3LogicPosition);
    for (const std::int32_t id : GameData::g_listCheckLockUnit) {
        SCOPED_TRACE(id);
        // The unit is bare except for the id in its row, so the id alone must decide that a move
        // towards it is kept.
        BattleUnitObject holder;
        auto row = std::make_shared<UnitBase>();
        row->m_id = id;
        holder.m_unitBase = row;
        EXPECT_FALSE(AIStateMoveTo(p, &holder).CancelForLockedByUnit());
    }
}

TEST_F(AIStateManagerTest, AHoldStateNeverComesFromItsBuilderAndLeavesTheHeroFree)
{
    // The class has a builder like the others, but it yields nothing, so a hold has to be made by
    // hand and given to the machine.
    EXPECT_EQ(AIStateHoldPosition::builder.create(Ai(), true), nullptr);
    auto hold = std::make_shared<AIStateHoldPosition>(Ai(), FixVector3{Fix64::One, Fix64::Zero, Fix64::Two});
    States().SetCurrentAiState(hold);
    // A hold has no arrival that ends it: after several frames it is still current.
    for (int i = 0; i < 5; ++i)
        States().logicUpdate();
    EXPECT_EQ(States().CurrentAiState(), hold.get());
    // The hold claims just half of the hero: it may be moved by others, but its own attack step
    // stays off.
    EXPECT_TRUE(States().CanMove());
    EXPECT_FALSE(States().CanAttack());
    EXPECT_EQ(hold->HoldPosition().z, Fix64::Two);
}

} // namespace

namespace {

using namespace HotFix_Common;
using namespace AITest;

// Has no player of its own; each test makes the one it needs.
class AIStateManagerEdgeTest : public AIFixture {};

TEST_F(AIStateManagerEdgeTest, TheCurrentStateInsertedInFrontOfItselfIsIgnored)
{
    PlayerAI& p = MakeAI(2001, 1, {});
    auto state = std::make_shared<CountingState>(p, "A");
    p.GetAIStateManager()->SetCurrentAiState(state);
    // If this were accepted, the state would become its own follow-up: a shared_ptr holding itself
    // is never freed, and the machine would go back to it each time it ended.
    p.GetAIStateManager()->InsertState(state);
    EXPECT_EQ(state->NextState(), nullptr);
    EXPECT_EQ(p.GetAIStateManager()->CurrentAiState(), state.get());
}

TEST_F(AIStateManagerEdgeTest, AUnitOrderWithoutItsUnitMakesNoState)
{
    GameData::g_GameType.store(Packet::ROOM_3V3);
    PlayerAI& p = MakeAI(2001, 1, {});
    // The order is given without a unit, so turning it into a state has nothing to aim at. The
    // frame must pass without one being made.
    p.AddOperator(std::make_shared<AIOperator::AttackUnit>(nullptr));
    StepEmpty();
    EXPECT_EQ(p.GetAIStateManager()->CurrentAiState(), nullptr);
    // The order stays in the list after the frame, even though no state came of it.
    EXPECT_EQ(p.AiOperatorList().size(), 1U);
}

} // namespace

// The treasure-hunting states of the computer player's hero: which treasure
// of the treasure team each builder takes, and when the states end or may
// be pre-empted.

#include "AITestSupport.h"

#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;

// One computer player and one treasure owner are made afresh for each test. Units from Add lie at
// exact offsets from the hero, so the distances in the tests hold wherever the hero starts.
class AIStateMoveToTreasureTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        ai = &MakeAI(2001, 1, {});
        treasure = &Make(BattleTest::Entry(3000, 0, 0, {}));
        // The hero is read after a first frame. If the assertion below fails, the test framework
        // skips the test body, so the tests may use ai->m_hero unchecked.
        StepEmpty();
        ASSERT_TRUE(ai->m_hero);
        ai->m_hero->m_fixVisionDistance = Fix64(6);
    }
    // Appends the unit to the treasure player's list, so list order is call order, and the tie
    // between equal distances rests on that. The list owns the unit; the returned pointer is a
    // plain view of it.
    UnitTreasure* Add(std::int32_t id, Fix64 dx, Fix64 dz = Fix64::Zero, CardType kind = CardType::Treasure)
    {
        auto row = std::make_shared<UnitBase>();
        row->m_id = id;
        row->m_unitType = kind;
        row->m_unitWidth = Fix64::ZeroPointFive;
        rows.push_back(row);
        auto u = std::make_shared<UnitTreasure>();
        u->m_unitBase = row;
        u->m_player = treasure;
        // The offset counts from where the hero stands at the time of the call; a hero that walks
        // later leaves the unit behind.
        const FixVector3 h = ai->m_hero->m_fixv3LogicPosition;
        u->m_fixv3LogicPosition = {h.x + dx, h.y, h.z + dz};
        treasure->m_listUnits.push_back(u);
        return u.get();
    }
    // The made state as `State` (none for another class); kept alive by the fixture.
    template <class State>
    State* As(const std::shared_ptr<AIState>& s)
    {
        // Stored before the class check, so the raw pointer handed back stays valid for the rest
        // of the test even when the caller passed a temporary.
        kept.push_back(s);
        // The downcast happens just after the class names match. A null state and a state of
        // another class both give nullptr, so ASSERT_TRUE on the result checks the kind of state
        // as well.
        return s && s->className() == State::kClassName ? static_cast<State*>(s.get()) : nullptr;
    }

    PlayerAI* ai = nullptr;
    Player* treasure = nullptr;
    std::vector<std::shared_ptr<UnitBase>> rows;
    std::vector<std::shared_ptr<AIState>> kept;
};

TEST_F(AIStateMoveToTreasureTest, AnEnergyTreasureInVisionAndItsPreemptionDistance)
{
    // Fixed-point numbers have 4096 raw steps to one unit, so 205 adds about 0.05 and this
    // treasure lies about 6.05 away, outside the vision of 6.
    UnitTreasure* far = Add(TreasureId::CentreEnergy, Fix64(6) + Fix64::FromRaw(205));
    EXPECT_FALSE(AIStateMoveToTreasure_Energy::builder.create(*ai, true)) << "a step beyond vision";
    UnitTreasure* edge = Add(TreasureId::RandomEnergy, Fix64::Zero, Fix64(6));
    auto* state = As<AIStateMoveToTreasure_Energy>(AIStateMoveToTreasure_Energy::builder.create(*ai, true));
    ASSERT_TRUE(state) << "exactly at the vision distance";
    EXPECT_EQ(state->m_lockEnergy, edge);
    EXPECT_FALSE(state->CanCancel());
    EXPECT_FALSE(state->HeroCanMove());
    // The treasure is moved and the hero stays put, as no frame is stepped. 410 raw is about 0.1,
    // so the distance is about 4.9; the limit of 5 itself already counts as far enough.
    edge->m_fixv3LogicPosition.z = ai->m_hero->m_fixv3LogicPosition.z + Fix64(5) - Fix64::FromRaw(410);
    EXPECT_FALSE(state->canCancelInTargetDistance()) << "4.9 away";
    edge->m_fixv3LogicPosition.z = ai->m_hero->m_fixv3LogicPosition.z + Fix64(5);
    EXPECT_TRUE(state->canCancelInTargetDistance()) << "5 away";
    edge->m_bKilled = true;
    state->execute();
    EXPECT_TRUE(state->Stopped());

    // The exceed-distance form ignores vision and leaves the lists once used.
    auto& once = AIStateMoveToExceedDistanceTreasure_Energy::builder;
    // With the edge treasure killed, the far one at about 6.05 is the candidate left, so picking
    // it shows that vision plays no part here.
    const auto made = once.create(*ai, true);
    ASSERT_TRUE(As<AIStateMoveToExceedDistanceTreasure_Energy>(made));
    EXPECT_EQ(As<AIStateMoveToExceedDistanceTreasure_Energy>(made)->m_lockEnergy, far);
    EXPECT_TRUE(once.NeedRmove());
}

TEST_F(AIStateMoveToTreasureTest, TheNearestPurifyBotWhileTheHeroIsPoisoned)
{
    // Distances are 2, 2 and 3. The two at 2 lie on opposite sides, and the one added first wins.
    UnitTreasure* first = Add(TreasureId::PurifyBot, Fix64(2));
    Add(TreasureId::PurifyBot, Fix64(-2));
    Add(TreasureId::PurifyBot, Fix64(3));
    auto* state = As<AIStateMoveToTreasure_BotPurify>(AIStateMoveToTreasure_BotPurify::builder.create(*ai, true));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->m_lockBot, first) << "the first of equal distances";
    EXPECT_FALSE(state->CanCancel());
    // The threshold of 10 lies between the two cases tried: without attribute 8 the state stops,
    // with a purify value of 50 it goes on.
    GameData::g_nPickPurifyBotThreshold = Fix64(10);
    state->execute();
    EXPECT_TRUE(state->Stopped()) << "no effect 8: nothing to purify";
    // A second state is made because the first has already stopped.
    auto* poisoned = As<AIStateMoveToTreasure_BotPurify>(AIStateMoveToTreasure_BotPurify::builder.create(*ai, true));
    ai->m_hero->m_dicAttributes[8] = Fix64(50); // a factor 1.5: purify value 50
    poisoned->execute();
    EXPECT_FALSE(poisoned->Stopped());
    ai->m_hero->m_dicAttributes.erase(8);
}

TEST_F(AIStateMoveToTreasureTest, BoxesByLevelKindAndPreference)
{
    UnitTreasure* plain = Add(TreasureId::Box, Fix64(2));
    // This local hides the fixture's member of the same name; As still stores its states in the
    // member.
    UnitTreasure* kept = Add(4006, Fix64(2));
    UnitTreasure* preferred = Add(TreasureId::PreferredBox, Fix64(20));
    struct Case {
        const char* name;
        UnitTreasure* box;
        std::int32_t id;
        bool picks;
    };
    const Case cases[] = {
        {"any id", plain, 0, true},
        {"another id", plain, TreasureId::PreferredBox, false},
        {"a kept kind", kept, 0, false},
        {"the preferred box", preferred, TreasureId::PreferredBox, true},
    };
    // An id of 0 accepts a box of any id except the kept kind, while any other id in the table
    // must match exactly. Distance plays no part: the preferred box passes from 20 away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AIStateMoveToExceedDistanceTreasure_Box::Builder::CheckPick(*c.box, *ai, c.id), c.picks);
    }
    // One above the arena level refuses both builders; equality, set below, is enough for both.
    GameData::g_nAIPickTreasureLevel = ai->m_arenaLevel + 1;
    EXPECT_FALSE(AIStateMoveToTreasure_Box::builder.create(*ai, true)) << "below the level";
    EXPECT_FALSE(AIStateMoveToExceedDistanceTreasure_Box::builder.create(*ai, true));
    GameData::g_nAIPickTreasureLevel = ai->m_arenaLevel;
    // Of the two boxes 2 away, 4006 is a kept kind, and the preferred one at 20 is out of vision,
    // which leaves the plain box.
    auto* near = As<AIStateMoveToTreasure_Box>(AIStateMoveToTreasure_Box::builder.create(*ai, true));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->m_lockBox, plain);
    // The second argument of create decides here whether the state can be cancelled: false gives a
    // state that cannot, true one that can.
    auto* exceed = As<AIStateMoveToExceedDistanceTreasure_Box>(
        AIStateMoveToExceedDistanceTreasure_Box::builder.create(*ai, false));
    ASSERT_TRUE(exceed);
    EXPECT_EQ(exceed->m_lockBox, preferred) << "4005 before an earlier pickable box";
    EXPECT_FALSE(exceed->CanCancel()) << "built not cancellable";
    auto* cancellable =
        As<AIStateMoveToExceedDistanceTreasure_Box>(AIStateMoveToExceedDistanceTreasure_Box::builder.create(*ai, true));
    EXPECT_TRUE(cancellable->CanCancel()) << "no counter pairing worked on";
    preferred->m_bKilled = true;
    exceed->execute();
    EXPECT_TRUE(exceed->Stopped());
    EXPECT_TRUE(ai->GetAIStateManager()->CanResetPickTreasureTime());

    // The near box: walked to, then the hero waits at it. The hero's own
    // frame keeps the list of nearby treasures the state reads.
    for (int i = 0; i < 100 && !near->HeroCanAttack(); ++i) {
        near->execute();
        ai->m_hero->OnLogic(GameData::g_fixFrameLen);
    }
    EXPECT_TRUE(near->HeroCanAttack());
    EXPECT_EQ(ai->m_hero->m_fixCurrentMoveSpeed, Fix64::Zero);
}

TEST_F(AIStateMoveToTreasureTest, TowersNeedSoldierCardsAndSlotsComeFromTheMap)
{
    // The tower is 2 away, well within vision, so it is the empty hand and not the distance that
    // makes the builders refuse.
    Add(701, Fix64(2), Fix64::Zero, CardType::ArsenalTower);
    EXPECT_FALSE(AIStateMoveToTreasure_ArsenalTower::builder.create(*ai, true)) << "no soldier card in hand";
    EXPECT_FALSE(AIStateMoveToExceedDistanceTreasure_ArsenalTower::builder.create(*ai, true));
    EXPECT_FALSE(AIStateMoveToTreasure_BoxAT3v3Treasure::builder.create(*ai, true)) << "the map names no slot";
    EXPECT_FALSE(AIStateMoveToTreasure_BoxATPickTreasure::builder.create(*ai, true));
}

} // namespace

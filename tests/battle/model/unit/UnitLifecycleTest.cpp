// The unit's effects from their sources, its status counters, debuff
// removal, the attack-speed factor, entering the battle after its delay, the
// death that runs once, and the change of owner.

#include "SkillTestWorld.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/card/LevelEffect_Unit.h"
#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitFactory.h"
#include "battle/view/UnitController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

// A headless view that records what the unit asks of it.
class RecordingView : public UnitController {
public:
    [[nodiscard]] std::optional<Engine::Vector3> ViewPosition() const override { return std::nullopt; }
    void UpdateRenderPosition(const BattleUnitObject&, RenderFraction) override {}
    // Every request is kept in order, repeats included, so a test can tell one call from several.
    // The bool argument is ignored and the answer is success each time.
    bool FSMControlSetState(std::int32_t state, bool) override
    {
        states.push_back(state);
        return true;
    }
    void OnDie() override { ++deaths; }
    std::vector<std::int32_t> states;
    int deaths = 0;
};

// Each test builds its own worlds; afterwards the tables they loaded go.
class UnitTest : public ::testing::Test {
protected:
    // The managers are reached through Instance(), so their tables outlive the World of a test.
    // Loading an empty table keeps rows, and changes made to them, from reaching the next test.
    void TearDown() override
    {
        (void)UnitManager::Instance().InitAsync("[]");
        (void)CardManager::Instance().InitAsync("[]");
    }
};
class UnitEffects : public UnitTest {};
class UnitStatus : public UnitTest {};
class UnitLifecycle : public UnitTest {};
class UnitCreation : public UnitTest {};

// A unit whose normal attack has one node with `node` cells.
BattleUnitObject& WithNode(World& world, Player& owner, std::initializer_list<std::pair<int, json>> node,
                           std::int32_t skillId = 1)
{
    UnitSetup setup = NamedUnit("u");
    // Cell 5 of a skill row is its length, here 5 s. The tests run only a few frames of 273/4096
    // s, so a skill started by doSkill completes in them only when something stops it.
    setup.skills = {Skill(skillId, json::array({Node(node)}), {{5, 5.0}})};
    return world.unit(owner, At(0, 0), setup);
}

TEST_F(UnitEffects, TheSourcesCombineByTheKindOfTheId)
{
    World world;
    BattleUnitObject& u = WithNode(world, world.team1(), {{5, json::array({json::array({8, -50})})}});
    // The halo takes its effects from the node, whose cell 5 holds the pair [8, -50]: effect 8,
    // lowered by 50 percent. It has no entry for any other id.
    Halo halo(&u, u.m_normalAttack->getMainTarget());
    // Negative infinity is the mark for "no such effect", which keeps an absent effect apart from
    // one whose value is 0.
    const Fix64 absent = Fix64::NegativeInfinity;
    const Fix64 hundred(100);
    // 1.2 stored, x (1 + 10/100), x (1 - 50/100), each product in raw steps.
    const Fix64 combined =
        Fix64::FromRaw(4915) * (Fix64::One + Fix64(10) / hundred) * (Fix64::One + Fix64(-50) / hundred);
    u.m_dicEffects.emplace(8, SkillEffectData(Fix64::FromRaw(4915), nullptr));
    u.m_dicAttributes[8] = Fix64(10);
    u.m_dicAttributes[3] = Fix64(10);
    u.m_dicAttributes[4] = Fix64(10);
    u.AddHalo(halo);
    // The cast writes to the row itself and not to a copy, so whoever shares this row sees the two
    // attributes as well.
    auto& row = const_cast<UnitBase&>(*u.m_unitBase);
    // Two entries of the same id with different values show which one counts: the expected 2 rules
    // out both the later 7 and the sum 9.
    row.m_unitAddAttributes = {HitEffect(5, Fix64(2)), HitEffect(5, Fix64(7))};
    const struct {
        const char* name;
        std::int32_t id;
        Fix64 expected;
    } cases[]{
        {"stored factor, card attribute and halo", 8, combined},
        {"an additive card attribute alone", 3, Fix64(10)},
        {"a percentage card attribute alone", 4, Fix64::One + Fix64(10) / hundred},
        {"only the first row attribute of an id", 5, Fix64(2)},
        {"a halo giving 0 gives nothing", 9, absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u.getEffect(c.id), c.expected);
    }
    // Guards the expected value itself: 1.2 x 1.1 x 0.5 = 0.66.
    EXPECT_NEAR(static_cast<double>(combined), 0.66, 0.001);
    EXPECT_TRUE(u.HasEffect(5));
    EXPECT_FALSE(u.HasEffect(9));
    // The halo is declared after the world and so is destroyed before it; it is taken off the unit
    // while both still exist.
    u.RemoveHalo(halo);
}

TEST_F(UnitEffects, AHitStacksOnlyWhenItsRowSaysSoAndEffect25AlwaysDoes)
{
    const struct {
        const char* name;
        std::int32_t id;
        int overlay;
        // The stored value after two hits of 5: 10 if they add up, 5 if they do not.
        Fix64 afterTwo;
    } cases[]{{"no overlay", 18, 0, Fix64(5)}, {"overlay rule 1", 18, 1, Fix64(10)}, {"effect 25", 25, 0, Fix64(10)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts with a unit that no earlier hit has touched.
        World world;
        BattleUnitObject& u = WithNode(world, world.team1(), {{17, c.overlay}});
        SkillTargetData& node = *u.m_normalAttack->getMainTarget();
        u.reckonEffect(HitEffect(c.id, Fix64(5)), node);
        u.reckonEffect(HitEffect(c.id, Fix64(5)), node);
        EXPECT_EQ(u.m_dicEffects.at(c.id).Value, c.afterTwo);
    }
    World world;
    BattleUnitObject& u = WithNode(world, world.team1(), {});
    u.reckonEffect(HitEffect(99, Fix64(3)), *u.m_normalAttack->getMainTarget());
    EXPECT_TRUE(u.checkStatus(Status::MoveDisabled)) << "effect 99 grants status 3";
    // Effect 4 is a percentage, so 20 is stored as the factor 1.2 and a second call multiplies:
    // 1.2 x 1.2 gives about 1.44, where adding the percentages would give 1.4.
    u.setEffect(HitEffect(4, Fix64(20)));
    u.setEffect(HitEffect(4, Fix64(20)));
    EXPECT_EQ(u.m_dicEffects.at(4).Value, Fix64::FromRaw(4915) * Fix64::FromRaw(4915));
}

TEST_F(UnitStatus, EveryChangeOfTheAttackDisabledCounterActs)
{
    World world;
    BattleUnitObject& u = WithNode(world, world.team1(), {});
    RecordingView view;
    u.m_viewController = &view;
    // A running skill is needed first, or the stop checked after the first raise would prove
    // nothing.
    u.doSkill(*u.m_normalAttack, nullptr, nullptr);
    u.setStatus(Status::AttackDisabled, 1);
    EXPECT_TRUE(u.m_normalAttack->Completed()) << "the skill stops";
    u.setStatus(Status::AttackDisabled, 1);
    u.setStatus(Status::AttackDisabled, -1);
    EXPECT_TRUE(u.checkStatus(Status::AttackDisabled)) << "count 1";
    u.setStatus(Status::AttackDisabled, -1);
    EXPECT_FALSE(u.checkStatus(Status::AttackDisabled));
    // The counter went 1, 2, 1, 0. The view is told at each of the four changes, not only when the
    // status turns on or off: stun while the count is above 0, idle once it is back at 0.
    EXPECT_EQ(view.states,
              (std::vector<std::int32_t>{UnitController::kViewStun, UnitController::kViewStun,
                                         UnitController::kViewStun, UnitController::kViewIdle}));
    u.setStatus(Status::Frozen, 2);
    // The counter is not clamped: 2 - 3 leaves -1, and the raise by 1 that follows only brings it
    // to 0, which is still off.
    u.setStatus(Status::Frozen, -3);
    EXPECT_FALSE(u.checkStatus(Status::Frozen)) << "a count below 0 is off";
    u.setStatus(Status::Frozen, 1);
    EXPECT_FALSE(u.checkStatus(Status::Frozen)) << "and takes a raise to get back to 0";
    EXPECT_EQ(view.states.size(), 4u) << "other statuses do not move the view";
    // The view is destroyed before the world that holds the unit, so the unit must let go of it
    // here.
    u.m_viewController = nullptr;
}

TEST_F(UnitEffects, DebuffRemovalDropsLoweredAttackAndRaisedDamageTaken)
{
    World world;
    BattleUnitObject& u = WithNode(world, world.team1(), {{0, 2}, {18, 10}, {25, 1}, {22, 7}});
    SkillTargetData& node = *u.m_normalAttack->getMainTarget();
    u.addBuff(node);
    // Whether a change is a debuff depends on the id and the sign: 3, 4 and 8 are dropped when
    // lowered, 7 when raised. The last two cases turn the sign round and must survive. For id 4,
    // -150 is stored as the factor 1 - 150/100 = -0.5.
    const struct {
        std::int32_t id;
        std::int32_t value;
        bool removed;
    } cases[]{{3, -5, true}, {4, -150, true}, {7, 3, true}, {8, -20, true}, {7, -3, false}, {3, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " by " + std::to_string(c.value));
        // Setting an effect can combine with a value already stored, so what the case before left
        // behind goes first.
        u.m_dicEffects.clear();
        u.setEffect(HitEffect(c.id, Fix64(c.value)));
        u.RemoveDebuff();
        EXPECT_EQ(!u.m_dicEffects.contains(c.id), c.removed);
    }
    // RemoveDebuff marks the buff as ended but leaves it in the list, which is why front() can
    // still be read here.
    EXPECT_TRUE(u.m_listBuff.front()->m_bIsEnd) << "a removable buff ends";
}

TEST_F(UnitEffects, TheAttackSpeedFactorOfBuffsIsKeptAbove0)
{
    const struct {
        const char* name;
        std::int32_t percent;
        // In raw steps of 1/4096, 6144 is 1.5. A cut of 100 percent would give 0; the factor stops
        // at 41, about 0.01.
        Fix64 factor;
    } cases[]{{"+50 %", 50, Fix64::FromRaw(6144)}, {"-100 %", -100, Fix64::FromRaw(41)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BattleUnitObject& u =
            WithNode(world, world.team1(), {{0, 2}, {18, 10}, {27, json::array({json::array({10, c.percent})})}});
        u.addBuff(*u.m_normalAttack->getMainTarget());
        // The factor is worked out in the frame update, so adding the buff alone is not enough to
        // see it.
        u.updateLogic(GameData::g_fixFrameLen);
        EXPECT_EQ(u.m_fixAttackSpeed, c.factor);
    }
}

TEST_F(UnitLifecycle, TheUnitEntersTheFrameAfterItsDelayAndRunsFullyTheFrameAfterThat)
{
    World world;
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), NamedUnit("u"));
    // The unit is put back outside the battle by hand, so that the countdown starts from a known
    // state.
    u.m_bIsInBattle = false;
    u.m_nDelayInBattle = 3;
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 5; ++frame) {
        u.updateLogic(GameData::g_fixFrameLen);
        seen.push_back(std::to_string(u.m_nDelayInBattle) + (u.m_bIsInBattle ? " in" : " out") +
                       (u.m_fixActuallyDuration > Fix64::Zero ? " running" : ""));
    }
    // The delay counts down 3, 2, 1, 0 in frames 1 to 3 with the unit still out. Frame 4 finds it
    // at 0 and only lets the unit in; its active time first grows in frame 5.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 out", "1 out", "0 out", "0 in", "0 in running"}));
}

TEST_F(UnitLifecycle, DeathComesAtTheDeathCheckAndRunsOnce)
{
    World world;
    BattleUnitObject& u = WithNode(world, world.team1(), {{0, 2}, {18, 10}});
    BattleUnitObject& foe = world.unit(world.team2(), At(3, 0), NamedUnit("foe"));
    RecordingView view;
    u.m_viewController = &view;
    // A unit spends its first frame getting ready. With that frame used up here, the update after
    // the damage reaches the death check.
    u.updateLogic(GameData::g_fixFrameLen); // the first active frame
    u.addBuff(*u.m_normalAttack->getMainTarget());
    u.setEffect(HitEffect(18, Fix64(5)));
    // The attack links are set in both directions and on both units, so the checks below show that
    // a death also clears the lists of the other unit, which would otherwise keep naming a dead
    // one.
    u.addAttackingObj(&foe);
    foe.addAttackMeObj(&u);
    foe.addAttackingObj(&u);
    u.addAttackMeObj(&foe);
    u.DoDecHp(Fix64(500), &foe);
    EXPECT_FALSE(u.m_bKilled) << "out of hit points, not yet dead";
    u.updateLogic(GameData::g_fixFrameLen);
    EXPECT_TRUE(u.m_bKilled);
    // A second kill must do nothing: the view still counts one death.
    u.killSelf();
    EXPECT_EQ(view.deaths, 1);
    EXPECT_TRUE(u.m_listBuff.empty());
    EXPECT_TRUE(u.m_dicEffects.empty());
    EXPECT_TRUE(u.m_listAttackingList.empty());
    EXPECT_TRUE(u.m_listAttackMe.empty());
    EXPECT_TRUE(foe.m_listAttackingList.empty());
    EXPECT_TRUE(foe.m_listAttackMe.empty());
    EXPECT_TRUE(u.IsDie());
    u.m_viewController = nullptr;
}

TEST_F(UnitLifecycle, ALifeTimeKillsOnlyOnceTheActiveTimeIsPastIt)
{
    World world;
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), NamedUnit("u"));
    const Fix64 dt = GameData::g_fixFrameLen;
    // Exactly two frames, so that the active time meets the limit precisely. At equality the unit
    // must still live; only a time beyond it kills.
    u.m_fixBaseDuration = dt + dt;
    std::vector<int> alive;
    for (int frame = 1; frame <= 5; ++frame) {
        u.updateLogic(dt);
        alive.push_back(u.m_bKilled ? 0 : 1);
    }
    // Frame 1 marks it ready; the active time reaches 2 frames in frame 3 and
    // passes it in frame 4; the death check of frame 5 kills it.
    EXPECT_EQ(alive, (std::vector<int>{1, 1, 1, 1, 0}));
}

TEST_F(UnitLifecycle, AnOwnerChangeRestartsTheClocksAndSparesSkill100)
{
    const struct {
        const char* name;
        std::int32_t skillId;
        bool keeps;
    } cases[]{{"a plain skill stops", 1, false}, {"skill 100 runs on", 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BattleUnitObject& u = WithNode(world, world.team1(), {}, c.skillId);
        // Values other than 0 make a reset visible, and also show that setting the same owner
        // leaves the clocks alone.
        u.m_fixDuration = Fix64(3);
        u.m_fixActuallyDuration = Fix64(3);
        u.doSkill(*u.m_normalAttack, nullptr, nullptr);
        u.SetPlayer(&world.team1(), false, false);
        EXPECT_EQ(u.m_fixDuration, Fix64(3)) << "the same owner changes nothing";
        u.SetPlayer(&world.team2(), false, false);
        EXPECT_EQ(u.m_player, &world.team2());
        // The unit must leave the old owner's list as well as join the new one, or both sides
        // would hold it.
        EXPECT_EQ(World::Names(world.team1()), std::vector<std::string>{});
        EXPECT_EQ(World::Names(world.team2()), std::vector<std::string>{"u"});
        EXPECT_EQ(u.m_fixDuration, Fix64::Zero);
        EXPECT_EQ(u.m_fixActuallyDuration, Fix64::Zero);
        EXPECT_EQ(u.m_currentSkill != nullptr, c.keeps);
        EXPECT_EQ(u.m_normalAttack->Completed(), !c.keeps);
    }
}

TEST_F(UnitCreation, CardLevelEffectsOnHitPointsSpeedAndAttributes)
{
    World world;
    auto level = std::make_shared<CardLevelEffect>();
    // Effect 2 changes hit points by a percentage and 19 the move speed. The two entries of id 3
    // are summed into one attribute, 4 + 5 = 9.
    level->m_effectSelf = {LevelEffect_Unit{2, Fix64(10)}, LevelEffect_Unit{19, Fix64(-20)},
                           LevelEffect_Unit{3, Fix64(4)}, LevelEffect_Unit{3, Fix64(5)}};
    UnitCreateParams wall(902, CardType::Building);
    const auto built = UnitFactory::make(wall, &world.team1(), level, nullptr);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->m_fixOrignalHp, Fix64(330)) << "300 x 110 / 100";
    EXPECT_EQ(built->m_fixHp, Fix64(330));
    EXPECT_EQ(built->m_dicAttributes.at(3), Fix64(9));
    UnitCreateParams imp(900, CardType::Soldier);
    imp.hp = Fix64(7);
    imp.position = FixVector3(3, 0, 4);
    imp.Scale = 2.0F;
    const auto soldier = UnitFactory::make(imp, &world.team1(), level, nullptr);
    ASSERT_TRUE(soldier);
    EXPECT_EQ(soldier->m_fixHp, Fix64(7)) << "a given hit point count skips the level's";
    // The level's 10 percent is left out here too: with it, 50 would have become 55.
    EXPECT_EQ(soldier->m_fixOrignalHp, Fix64(50));
    // 4096 x 80 / 100 is 3276.8, cut to 3276.
    EXPECT_EQ(soldier->m_fixBaseMoveSpeed, Fix64::FromRaw(3276)) << "1 x 80 / 100 in raw steps";
    // A new unit faces the origin. From (3, 0, 4), at distance 5, that is about (-0.6, 0, -0.8).
    EXPECT_EQ(soldier->m_v3CurrentFaceDirection, (FixVector3::Zero - FixVector3(3, 0, 4)).GetNormalized());
    EXPECT_EQ(soldier->m_fixv3LastLogicPosition, FixVector3(3, 0, 4));
    EXPECT_FLOAT_EQ(soldier->m_fBaseScale, 2.0F);
    EXPECT_FLOAT_EQ(soldier->m_fScale, 2.0F * soldier->m_unitBase->m_unitScale);
}

TEST(UnitCounterCards, ADeathFreesTheAnsweringCardUnlessTheComputerPlacedIt)
{
    const struct {
        const char* name;
        std::int32_t placeType;
        bool freed;
    } cases[]{{"a move placement", 1, true}, {"the computer player's own placement", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        BattleUnitObject& u = world.unit(world.team1(), At(0, 0), NamedUnit("u"));
        // The card is looked up only after the world is built, in each case anew.
        const auto card = CardManager::Instance().getCardById(900);
        const auto human = std::make_shared<CardData>(1, card, 1, 0);
        const auto answer = std::make_shared<CardData>(2, card, 1, 0);
        const auto older = std::make_shared<AIAgainstCard>();
        const auto pairing = std::make_shared<AIAgainstCard>();
        pairing->m_cardData = human;
        pairing->m_linkedCardData = answer;
        pairing->m_placeType = c.placeType;
        // The answering card points back at its pairing. This link marks it as taken, and the
        // death has to clear it unless the place type is 3.
        answer->m_againstCardDataInAI = pairing;
        u.AddAgainstCardData(older);
        u.AddAgainstCardData(pairing);
        ASSERT_EQ(u.AgainstCardData(), pairing.get()) << "the newest first";
        u.killSelf();
        EXPECT_EQ(answer->m_againstCardDataInAI == nullptr, c.freed);
    }
}

TEST(UnitCounterCards, PairingsAreRemovedOneByOneAndAllGoWithAChangeOfSide)
{
    World world;
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), NamedUnit("u"));
    const auto a = std::make_shared<AIAgainstCard>();
    const auto b = std::make_shared<AIAgainstCard>();
    u.AddAgainstCardData(a);
    u.AddAgainstCardData(b);
    // Removal goes by identity. Taking the newest away brings the one before it back to the front.
    u.RemoveAgainstCardData(b.get());
    EXPECT_EQ(u.AgainstCardData(), a.get());
    // Both pairings are held again before the change of side, so an empty result shows that more
    // than the front one was dropped.
    u.AddAgainstCardData(b);
    u.SetPlayer(&world.team2(), false, false);
    EXPECT_EQ(u.AgainstCardData(), nullptr);
}

TEST(UnitCounterCards, TheBuffOfAnOverlayIdIsTheFirstLiveOne)
{
    World world;
    UnitSetup setup = NamedUnit("u");
    // Cell 22 is the overlay id the lookup searches for, here 4, and cell 17 the overlay rule.
    setup.skills = {Skill(80, json::array({Node({{0, 2}, {17, 1}, {22, 4}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    SkillTargetData& node = *u.m_normalAttack->getMainTarget();
    u.addBuff(node);
    u.addBuff(node); // overlay mode 1: a second buff beside the first
    ASSERT_EQ(u.m_listBuff.size(), 2u);
    EXPECT_EQ(u.getBuffByOverlayId(4), u.m_listBuff[0].get());
    // A stopped buff keeps its place in the list, so index 1 is still the second buff; the lookup
    // has to pass over the ended one.
    u.m_listBuff[0]->Stop();
    EXPECT_EQ(u.getBuffByOverlayId(4), u.m_listBuff[1].get());
    EXPECT_EQ(u.getBuffByOverlayId(5), nullptr);
}

} // namespace
} // namespace SkillTest

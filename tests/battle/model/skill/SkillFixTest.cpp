// The effect executor: the hurt amounts with the caster's buffs and own
// effects, the order of the effect walk, energy, each make-unit type with
// the random draws it makes, halos, bullets, and actions that end at once.

#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "NetPacket.pb.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitTreasure.h"

namespace SkillTest {
namespace {

using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

// Reach 10; node 1 of the normal attack from `node`; the second skill holds a
// buff node (id 9) whose hit effects are `buff` (cell 5), for the caster's buffs.
json CasterSkills(std::int32_t skillId, std::initializer_list<std::pair<int, json>> node)
{
    return Skill(skillId, json::array({Node(node)}), {{9, 750}});
}

class SkillFixTest : public ::testing::Test {
protected:
    BattleUnitObject& caster(std::int32_t skillId, std::initializer_list<std::pair<int, json>> node,
                             std::initializer_list<std::pair<int, int>> buff = {}, FixVector3 at = At(0, 0))
    {
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {CasterSkills(skillId, node),
                        Skill(99, json::array({Node({{0, 2}, {1, 3}, {18, 100}, {20, 9}, {5, Effects(buff)}})}))};
        BattleUnitObject& c = world.unit(world.team1(), at, setup);
        if (buff.size() > 0)
            c.addBuff(*c.m_listSkills[1]->getMainTarget());
        return c;
    }
    BattleUnitObject& enemy(const std::string& name, FixVector3 at, std::int32_t hp = 100)
    {
        UnitSetup setup = NamedUnit(name);
        setup.hp = hp;
        return world.unit(world.team2(), at, setup);
    }
    static SkillTargetData& node(BattleUnitObject& u) { return *u.m_normalAttack->getMainTarget(); }

    World world;
};

TEST_F(SkillFixTest, HurtAmountsWithTheCastersBuffsAndOwnEffects)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> effects;
        std::vector<std::pair<int, int>> buff; // the caster's buff effects
        int own3;                              // the caster's own effect 3 (0: none)
        int own4;                              // the caster's own effect 4 in percent (0: none)
        std::int64_t raw;
    } cases[]{
        {"plain damage", {{1, -30}}, {}, 0, 0, -30 * 4096},
        {"buff 3 and 4: -30 - 10, x 120 / 100", {{1, -30}}, {{3, 10}, {4, 20}}, 0, 0, -48 * 4096},
        {"and own 3 = 5, own factor 1.1: Floor(-53 x 1.1)", {{1, -30}}, {{3, 10}, {4, 20}}, 5, 10, -59 * 4096},
        // A flat attack bonus also lowers a heal and here turns it into damage.
        {"heal 10 with buff 3 = 15", {{1, 10}}, {{3, 15}}, 0, 0, -5 * 4096},
        {"heal 10 with own 3 = 20", {{1, 10}}, {}, 20, 0, 30 * 4096},
        {"damage -1 passes untouched", {{1, -1}}, {}, 5, 50, -4096},
        {"effects 1 and 42 add up", {{1, -3}, {42, -4}}, {}, 0, 0, -7 * 4096},
        // 50 % of the definition HP 200, 25 % of the current HP 120.
        {"percentages of the target", {{2, -50}, {37, -25}}, {}, 0, 0, -130 * 4096},
        // The buff's negative flat bonus turns -4 into 6; the caster's own one
        // then flips the sign: the hurt keeps one point of its kind.
        {"a buff turns the sign: 6", {{1, -4}}, {{3, -10}}, 0, 0, 6 * 4096},
        {"own effects turn the sign: one point", {{1, -4}}, {}, -10, 0, -4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        json buff = json::array();
        for (const auto& [id, v] : c.buff)
            buff.push_back(json::array({id, v}));
        setup.skills = {CasterSkills(50, {}), Skill(99, json::array({Node({{0, 2}, {1, 3}, {18, 100}, {5, buff}})}))};
        BattleUnitObject& caster = fresh.unit(fresh.team1(), At(0, 0), setup);
        if (!c.buff.empty())
            caster.addBuff(*caster.m_listSkills[1]->getMainTarget());
        if (c.own3 != 0)
            caster.m_dicAttributes[3] = Fix64(c.own3);
        if (c.own4 != 0)
            caster.m_dicAttributes[4] = Fix64(c.own4);
        UnitSetup target = NamedUnit("target");
        target.hp = 200;
        BattleUnitObject& t = fresh.unit(fresh.team2(), At(3, 0), target);
        t.m_fixHp = Fix64(120);
        std::vector<HitEffect> effects;
        for (const auto& [id, v] : c.effects)
            effects.emplace_back(id, Fix64(v));
        const HurtObject h = SkillFix::makeHurtObject(*caster.m_normalAttack->getMainTarget(), effects, &t);
        EXPECT_EQ(h.Damage().RawValue(), c.raw);
    }
}

TEST_F(SkillFixTest, TheHurtObjectCarriesTheOtherEffectsMakerAndSplash)
{
    BattleUnitObject& c = caster(50, {{12, 150}, {23, 6}});
    std::vector<HitEffect> effects{{15, Fix64(20)}, {1, Fix64(-5)}, {44, Fix64(1)}};
    const HurtObject h = SkillFix::makeHurtObject(node(c), effects, nullptr);
    EXPECT_EQ(h.Maker(), &c);
    EXPECT_EQ(h.hurtType(), 6);
    EXPECT_EQ(h.Explode(), Fix64(2)) << "a Single node splashes by its explode radius";
    EXPECT_TRUE(h.CanRemoveDebuff());
    EXPECT_EQ(std::vector<HitEffect>(h.listEffect().begin(), h.listEffect().end()),
              (std::vector<HitEffect>{{15, Fix64(20)}, {44, Fix64(1)}}));
    // A buff node's hurt objects have no maker; other shapes no splash.
    BattleUnitObject& b = caster(51, {{0, 2}, {10, 4}, {12, 150}}, {}, At(0, 30));
    const HurtObject hb = SkillFix::makeHurtObject(node(b), effects, nullptr);
    EXPECT_EQ(hb.Maker(), nullptr);
    EXPECT_EQ(hb.Explode(), Fix64::Zero);
}

TEST_F(SkillFixTest, TheWalkEndsAtTheFirstHurtEffect)
{
    // [27 leap, 1 hurt, 15 heal the caster]: the leap, then the hurt carrying
    // the 15 inside it; the caster gains nothing from the walk.
    BattleUnitObject& c = caster(50, {{5, Effects({{27, 1}, {1, -50}, {15, 20}})}});
    c.m_fixHp = Fix64(10);
    BattleUnitObject& t = enemy("t", At(4, 0));
    SkillFix::doAction(node(c), nullptr, nullptr);
    EXPECT_EQ(c.m_fixv3LogicPosition, At(4, 0));
    EXPECT_EQ(t.m_fixHp, Fix64(50));
    EXPECT_EQ(c.m_fixHp, Fix64(10));
    // The 15 rode to the target and was stored there.
    EXPECT_EQ(t.getEffect(15), Fix64(20));
}

TEST_F(SkillFixTest, EffectsBeforeTheHurtRunForEachTarget)
{
    // Circle of reach 10: two targets; [15 heal the caster 20, 1 hurt -50].
    BattleUnitObject& c = caster(50, {{5, Effects({{15, 20}, {1, -50}})}, {10, 4}});
    c.m_fixHp = Fix64(10);
    BattleUnitObject& a = enemy("a", At(2, 0), 200);
    BattleUnitObject& b = enemy("b", At(0, 3), 60);
    SkillFix::doAction(node(c), nullptr, nullptr);
    EXPECT_EQ(c.m_fixHp, Fix64(50));
    EXPECT_EQ(a.m_fixHp, Fix64(150));
    EXPECT_EQ(b.m_fixHp, Fix64(10));
    EXPECT_EQ(node(c).HurtIndex(), 1);
}

TEST_F(SkillFixTest, EnergyGoesToThePlayerTheActionRunsFor)
{
    GameData::g_nMaxEnergy = 99;
    // A treasure with opening energy 3: its value-0 energy effect gives 3, no draw.
    UnitSetup setup = NamedUnit("box");
    setup.type = CardType::Treasure;
    setup.skills = {CasterSkills(50, {{1, 3}, {5, Effects({{40, 0}})}})};
    UnitTreasure& box = world.unit<UnitTreasure>(world.treasure(), At(0, 0), setup);
    box.m_nOpenAddEnergy = 3;
    world.team1().Energy(0);
    const std::uint64_t seed = LockStep::SRandom::randSeed;
    SkillFix::doAction(*box.m_normalAttack->getMainTarget(), nullptr, &world.team1());
    EXPECT_EQ(world.team1().Energy(), 3);
    EXPECT_EQ(LockStep::SRandom::randSeed, seed);

    // Any other unit draws 1 to 5; a fixed value is given as it is.
    BattleUnitObject& c = caster(51, {{1, 3}, {5, Effects({{40, 0}})}});
    LockStep::SRandom::seed(7);
    const std::int32_t expected = LockStep::SRandom::Range(1, 6);
    LockStep::SRandom::seed(7);
    world.team2().Energy(0);
    SkillFix::doAction(node(c), nullptr, &world.team2());
    EXPECT_EQ(world.team2().Energy(), expected);
    // Without a player to run for, the energy goes nowhere.
    BattleUnitObject& fixed = caster(52, {{1, 3}, {5, Effects({{40, 4}})}}, {}, At(0, 40));
    SkillFix::doAction(node(fixed), nullptr, nullptr);
    EXPECT_EQ(world.team1().Energy(), 3);
    EXPECT_EQ(world.team2().Energy(), expected);
}

TEST_F(SkillFixTest, ATargetObjectThatFailsTheTestsEndsTheActionSilently)
{
    BattleUnitObject& c = caster(50, {{5, Effects({{1, -10}})}, {13, 2}});
    BattleUnitObject& light = enemy("light", At(2, 0));
    const TargetObject target(&light, Fix64(2));
    SkillFix::doAction(node(c), &target, nullptr);
    EXPECT_EQ(light.m_fixHp, Fix64(100));
    EXPECT_EQ(node(c).HurtIndex(), 1) << "the hurt index has grown";
    BattleUnitObject& c2 = caster(51, {{5, Effects({{1, -10}})}, {14, 2}}, {}, At(0, 30));
    SkillFix::doAction(node(c2), &target, nullptr);
    EXPECT_EQ(light.m_fixHp, Fix64(100)) << "race";
    light.setStatus(Status::Invincible, 1);
    BattleUnitObject& c3 = caster(52, {{5, Effects({{1, -10}})}}, {}, At(0, 60));
    SkillFix::doAction(node(c3), &target, nullptr);
    EXPECT_EQ(light.m_fixHp, Fix64(100)) << "not attackable";
}

TEST_F(SkillFixTest, ASoldiersNormalAttackDropsLockedTargetsOutOfReach)
{
    // Attack distance 5, no extra: a locked target that walked to 7 is dropped.
    BattleUnitObject& c = caster(50, {{2, 0.5}, {3, 0}, {5, Effects({{1, -10}})}});
    BattleUnitObject& t = enemy("t", At(3, 0));
    c.m_normalAttack->start(nullptr, nullptr);
    ASSERT_EQ(World::Names(node(c).ListLockedTargets()), std::vector<std::string>{"t"});
    t.m_fixv3LogicPosition = At(7, 0);
    for (int f = 0; f < 10; ++f)
        c.m_normalAttack->updateLogic(GameData::g_fixFrameLen);
    EXPECT_EQ(node(c).HurtIndex(), 1);
    EXPECT_EQ(t.m_fixHp, Fix64(100));
}

TEST_F(SkillFixTest, MakeUnitRowsOfEachType)
{
    struct Case {
        const char* name;
        std::int32_t skillId;
        json makes;
        int targets;
        std::vector<std::string> units; // team 1's units after the action, by row id and position
        int draws;                      // numbers drawn from the random stream
    };
    const std::vector<Case> cases{
        // Two targets, amount 3: two units, one on each target, in the order drawn.
        {"121: on random targets", 121, json::array({json::array({1, 900, 3})}), 2, {"900 at 2,0", "900 at 0,3"}, 2},
        // Each made at the caster, facing its target.
        {"130: at the caster", 130, json::array({json::array({1, 900, 1})}), 2, {"900 at 0,0"}, 1},
        // The row's amount side by side from the first target (no grid: no step ahead).
        {"other skills: at the first target",
         50,
         json::array({json::array({1, 900, 2})}),
         2,
         {"900 at 2,0", "900 at 2,0"},
         0},
        {"no targets: nothing", 50, json::array({json::array({1, 900, 2})}), 0, {}, 0},
        {"type 7 makes nothing", 50, json::array({json::array({7, 1, 2})}), 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {CasterSkills(c.skillId, {{6, c.makes}, {10, 4}})};
        BattleUnitObject& caster = fresh.unit(fresh.team1(), At(0, 0), setup);
        if (c.targets > 0)
            fresh.unit(fresh.team2(), At(2, 0), NamedUnit("a"));
        if (c.targets > 1)
            fresh.unit(fresh.team2(), At(0, 3), NamedUnit("b"));
        LockStep::SRandom::seed(3);
        SkillFix::doAction(*caster.m_normalAttack->getMainTarget(), nullptr, nullptr);
        std::vector<std::string> made;
        for (const auto& u : fresh.team1().m_listUnits)
            if (u.get() != &caster)
                made.push_back(std::to_string(u->m_unitBase->m_id) + " at " +
                               std::to_string(static_cast<std::int32_t>(u->m_fixv3LogicPosition.x)) + "," +
                               std::to_string(static_cast<std::int32_t>(u->m_fixv3LogicPosition.z)));
        // The made units' positions shift by body width 0: all at the same point.
        std::vector<std::string> expected = c.units;
        if (c.skillId == 121) {
            // The first draw picks index Next(2) of [a, b], the second the one left.
            LockStep::SRandom::seed(3);
            const std::uint32_t first = LockStep::SRandom::Next(2u);
            expected = first == 0 ? std::vector<std::string>{"900 at 2,0", "900 at 0,3"}
                                  : std::vector<std::string>{"900 at 0,3", "900 at 2,0"};
        }
        EXPECT_EQ(made, expected);
        LockStep::SRandom::seed(3);
        for (int i = 0; i < c.draws; ++i)
            (void)LockStep::SRandom::Next();
        const std::uint64_t afterDraws = LockStep::SRandom::randSeed;
        LockStep::SRandom::seed(3);
        SkillFix::doAction(*caster.m_normalAttack->getMainTarget(), nullptr, nullptr);
        EXPECT_EQ(LockStep::SRandom::randSeed, afterDraws) << "draws";
    }
}

TEST_F(SkillFixTest, Skill130FacesEachUnitTowardItsTarget)
{
    BattleUnitObject& c = caster(130, {{6, json::array({json::array({1, 900, 1})})}, {10, 4}});
    enemy("a", At(0, 3));
    SkillFix::doAction(node(c), nullptr, nullptr);
    ASSERT_EQ(world.team1().m_listUnits.size(), 2u);
    const BattleUnitObject& made = *world.team1().m_listUnits[1];
    EXPECT_EQ(made.m_fixv3LogicPosition, At(0, 0));
    EXPECT_EQ(made.m_v3CurrentFaceDirection, (At(0, 3) - At(0, 0)).GetNormalized());
    EXPECT_EQ(made.m_maker, &c);
}

TEST_F(SkillFixTest, Skill126JoinsTheUnitsToTheCastersTower)
{
    UnitSetup towerSpec = NamedUnit("tower", 2);
    towerSpec.type = CardType::ArsenalTower;
    UnitArsenalTower& tower = world.unit<UnitArsenalTower>(world.treasure(), At(20, 20), towerSpec);
    BattleUnitObject& c = caster(126, {{6, json::array({json::array({1, 900, 2})})}, {10, 4}});
    tower.AddUnit(&c);
    enemy("a", At(2, 0));
    SkillFix::doAction(node(c), nullptr, nullptr);
    ASSERT_EQ(tower.m_listMakeUnits.size(), 3u);
    EXPECT_EQ(tower.m_listMakeUnits[0], &c);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(tower.m_listMakeUnits[i]->m_beckonUnit, &tower);
        EXPECT_EQ(tower.m_listMakeUnits[i]->m_fixv3LogicPosition, At(2, 0));
    }
    tower.RemoveUnit(&c);
    EXPECT_EQ(tower.m_listMakeUnits.size(), 2u);
    EXPECT_EQ(c.m_beckonUnit, &tower) << "leaving the list does not change the link";
}

TEST_F(SkillFixTest, CardRowsGoToTheDeckAndTheHand)
{
    // ToDecks: one card of the row's id and level, whatever the amount.
    BattleUnitObject& c = caster(50, {{1, 3}, {6, json::array({json::array({2, 901, 3, 2})})}});
    const auto decks = world.team1().m_listDecks.size();
    SkillFix::doAction(node(c), nullptr, nullptr);
    ASSERT_EQ(world.team1().m_listDecks.size(), decks + 1);
    EXPECT_EQ(world.team1().m_listDecks.back()->m_cardBase->m_nCardId, 901);
    EXPECT_EQ(world.team1().m_listDecks.back()->m_level, 2);
    // ToDecksRandom for the player the action runs for: one card of race 2 into its hand.
    BattleUnitObject& r = caster(51, {{1, 3}, {6, json::array({json::array({3, 2, 5, 1, 1})})}}, {}, At(0, 30));
    const auto hand = world.team2().m_cardsInHands.m_listAllCard.size();
    SkillFix::doAction(node(r), nullptr, &world.team2());
    ASSERT_EQ(world.team2().m_cardsInHands.m_listAllCard.size(), hand + 1);
    EXPECT_EQ(world.team2().m_cardsInHands.m_listAllCard.back()->m_cardBase->m_nCardId, 901);
    // No card of race 3: nothing, and the walk goes on.
    BattleUnitObject& none = caster(52, {{1, 3}, {6, json::array({json::array({3, 3, 1, 1, 1})})}}, {}, At(0, 60));
    SkillFix::doAction(node(none), nullptr, nullptr);
    EXPECT_EQ(world.team1().m_cardsInHands.m_listAllCard.size(), 0u);
}

TEST_F(SkillFixTest, ARandomCardOfATreasureIsPickedFromTheBoxInSingleBattles)
{
    GameData::g_GameType.store(Packet::ROOM_SINGLE);
    UnitSetup setup = NamedUnit("box");
    setup.type = CardType::Treasure;
    setup.skills = {CasterSkills(50, {{1, 3}, {6, json::array({json::array({4, 0, 1, 1})})}})};
    UnitTreasure& box = world.unit<UnitTreasure>(world.treasure(), At(0, 0), setup);
    SkillFix::doAction(*box.m_normalAttack->getMainTarget(), nullptr, &world.team1());
    ASSERT_EQ(world.team1().m_listPickFromBox.size(), 1u);
    const BattleUnitObject& placed = *world.team1().m_listPickFromBox.front();
    EXPECT_EQ(placed.m_player, &world.team1());
    EXPECT_EQ(placed.m_unitBase->m_id, 900) << "the one card that the first pick allows";
    EXPECT_EQ(world.team1().m_listUnits.back().get(), &placed);
}

TEST_F(SkillFixTest, AHaloNodeRaisesItsHaloOncePerRunAndAChildHaloOncePerLife)
{
    UnitSetup setup = NamedUnit("caster");
    setup.skills = {Skill(50,
                          json::array({Node({{0, 3}, {1, 3}, {20, 1}}), Node({{1, 3}, {20, 2}}),
                                       Node({{0, 3}, {1, 3}, {20, 3}, {21, 2}})}))};
    BattleUnitObject& c = world.unit(world.team1(), At(0, 0), setup);
    SkillData& skill = *c.m_normalAttack;
    skill.start(nullptr, nullptr);
    SkillFix::doAction(*skill.getMainTarget(), nullptr, nullptr);
    EXPECT_EQ(c.m_listMakeHalos.size(), 2u) << "the root halo once, the child halo once";
    skill.Stop();
    skill.start(nullptr, nullptr);
    EXPECT_EQ(c.m_listMakeHalos.size(), 3u) << "the root halo again, the child halo not";
    EXPECT_EQ(GameData::g_troopManager->m_haloManager->m_listHalos.size(), 3u);
}

TEST_F(SkillFixTest, ABulletNodeHitsMakesUnitsAndRunsChildrenOnArrival)
{
    // Bullet speed 3 (225 / 75), a -10 hurt, one unit made at the target, and
    // a Self child marking the caster.
    UnitSetup setup = NamedUnit("caster");
    setup.skills = {Skill(
        50,
        json::array({Node({{5, Effects({{1, -10}})}, {6, json::array({json::array({1, 900, 1})})}, {8, 225}, {20, 1}}),
                     Node({{1, 3}, {5, Effects({{11, 1}})}, {20, 2}, {21, 1}})}),
        {{9, 750}})};
    BattleUnitObject& c = world.unit(world.team1(), At(0, 0), setup);
    BattleUnitObject& t = enemy("t", At(1, 0));
    SkillFix::doAction(*c.m_normalAttack->getMainTarget(), nullptr, nullptr);
    EXPECT_EQ(BulletFactory::g_listBullets.size(), 1u);
    EXPECT_EQ(world.team1().m_listUnits.size(), 1u) << "nothing made before the bullet arrives";
    EXPECT_EQ(t.m_fixHp, Fix64(100));
    // 3 units per second over 1 unit: a flight time of 1/3 s (raw 1365), five
    // frames of 273/4096 s; the bullet lands in the 6th tick, the first that
    // starts with the flight time reached.
    int frames = 0;
    while (t.m_fixHp == Fix64(100) && frames < 20) {
        GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(t.m_fixHp, Fix64(90));
    EXPECT_EQ(World::Names(world.team1()).size(), 2u);
    EXPECT_EQ(world.team1().m_listUnits[1]->m_fixv3LogicPosition, At(1, 0));
    EXPECT_EQ(c.getEffect(11), Fix64(1)) << "the child ran";
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());
}

TEST_F(SkillFixTest, HitsShowTheNodesHitSkinsOnTheTargetsView)
{
    Calls calls;
    BattleUnitObject& c = caster(50, {{5, Effects({{11, 1}})}, {20, 4}});
    BattleUnitObject& t = enemy("t", At(1, 0));
    RecordingUnitView view(calls, "t");
    t.m_viewController = &view;
    SkillFix::doAction(node(c), nullptr, nullptr);
    t.m_viewController = nullptr;
    EXPECT_EQ(calls, (Calls{"t: ShowHitSkin 4", "t: ShowAttributeChange 11"}));
}

} // namespace
} // namespace SkillTest

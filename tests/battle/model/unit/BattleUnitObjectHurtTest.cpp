// The damage intake of a unit, step by step (hit effects, shields,
// reflection, damage modifiers, defences by hurt type), the hit point
// changes, and what a death counts: kill energy, kills, deaths, destroyed
// towers, and the hero's hurt windows.

#include "SkillTestWorld.h"
#include "SkillViewsDouble.h"

#include "battle/model/buff/Buff.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"

#include <algorithm>
#include <functional>
#include <map>

namespace SkillTest {
namespace {

// A buff holding the given effect values (a shield, a damage modifier).
class ValuesBuff : public Buff {
public:
    // The map goes from effect id to value. It is written straight into m_effects, so the buff
    // counts from the moment a case pushes it into m_listBuff.
    ValuesBuff(BattleUnitObject* target, std::map<std::int32_t, Fix64> effects) : Buff(target)
    {
        m_target = target;
        m_effects = std::move(effects);
    }
};

// Looks for a recorded call that equals the whole line; its place in the record and the number of
// times it occurs do not matter.
bool Has(const Calls& calls, const std::string& line)
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

// Hurt types are single bits. A hit with hurt type 0 has none of them set and so meets none of the
// defences bound to a type.
constexpr std::int32_t kMagic = 1;
constexpr std::int32_t kFar = 2;
constexpr std::int32_t kNear = 4;
constexpr std::int32_t kBuilding = 8;

class UnitHurtTest : public ::testing::Test {
public:
    // The defender has 1000 hit points, so 10 % of its maximum is 100. The attacker keeps the
    // default of NamedUnit, which the spell test below shows to be 100.
    UnitHurtTest()
    {
        UnitSetup ds = NamedUnit("defender");
        ds.hp = 1000;
        defender = &world.unit(world.team2(), At(0, 0), ds);
        attacker = &world.unit(world.team1(), At(2, 0), NamedUnit("attacker"));
        defender->m_viewController = &view;
    }
    // Members are destroyed in reverse order, so the view goes before the world that holds the
    // defender. Without this reset the defender would keep a pointer to a destroyed view while the
    // world is torn down.
    ~UnitHurtTest() override { defender->m_viewController = nullptr; }

    // Builds a hit from the attacker on the defender. The sign of the damage carries the meaning:
    // negative takes hit points, positive heals. DoDecHp, used further down, takes the loss as a
    // positive number instead.
    HurtObject Hit(Fix64 damage, std::int32_t hurtType, std::vector<HitEffect> effects = {})
    {
        HurtObject h;
        h.Damage(damage);
        h.Maker(attacker);
        h.Target(defender);
        h.hurtType(hurtType);
        for (const HitEffect& e : effects)
            h.AddEffect(e);
        return h;
    }
    // Puts an effect on the defender itself, next to those its buffs bring. The same id can be
    // read differently in the two places: a stored 8 of 1.5 is a factor, a buff's 8 of 50 a
    // percentage on top of 100.
    void Store(std::int32_t id, Fix64 value) { defender->m_dicEffects.emplace(id, SkillEffectData(value, nullptr)); }

    World world;
    Calls calls;
    // Declared after calls, because it is built from that record.
    RecordingUnitView view{calls, "defender"};
    BattleUnitObject* defender = nullptr;
    BattleUnitObject* attacker = nullptr;
};

TEST_F(UnitHurtTest, EachStepOfTheIntakeChangesTheAmountInItsOrder)
{
    // The exact line the view records when immunity is shown. It is checked in both directions, so
    // a case also fails when the animation appears without cause.
    const std::string immune = "defender: ShowCachedAnimation ani/bullets mianyi_near animation";
    const struct {
        const char* name;
        std::int32_t startHp;
        // The fraction of the final amount is dropped towards zero, for losses and gains alike:
        // -10.7 takes 10, where rounding down would take 11, and 5.5 gives 5.
        Fix64 damage;
        std::int32_t hurtType;
        // Effects carried by the hit are added to its damage. Id 1 gives -3 - 7 = -10; id 2 is a
        // percentage of the maximum, -10 % of 1000 = -100; id 37 one of the current hit points,
        // -10 % of 55 = -5.5, whose ceiling -5 leaves 50.
        std::vector<HitEffect> effects;
        std::function<void(UnitHurtTest&)> setup;
        std::int32_t hp;
        bool immune;
    } cases[]{
        {"a hit of -10.7 removes 10", 1000, Fix64::FromRaw(-(10 * 4096 + 2867)), 0, {}, nullptr, 990, false},
        {"a heal of 5.5 adds 5", 900, Fix64::FromRaw(5 * 4096 + 2048), 0, {}, nullptr, 905, false},
        {"effect 2 of -10 adds -10 % of the maximum",
         1000,
         Fix64::Zero,
         0,
         {HitEffect(2, Fix64(-10))},
         nullptr,
         900,
         false},
        {"effect 37 of -10 at 55 adds Ceiling(-5.5)",
         55,
         Fix64::Zero,
         0,
         {HitEffect(37, Fix64(-10))},
         nullptr,
         50,
         false},
        {"effect 1 adds its value", 1000, Fix64(-3), 0, {HitEffect(1, Fix64(-7))}, nullptr, 990, false},
        {"an amount of 0 changes nothing", 1000, Fix64(-5), 0, {HitEffect(1, Fix64(5))}, nullptr, 1000, false},
        {"a shield takes the whole hit",
         1000,
         Fix64(-100),
         0,
         {},
         [](UnitHurtTest& t) {
             // A value of 1 stops a hit of 100, so the value of effect 25 is no amount of damage
             // that the shield can absorb. The hit vanishes without the immunity animation.
             t.defender->m_listBuff.push_back(
                 std::make_unique<ValuesBuff>(t.defender, std::map<std::int32_t, Fix64>{{25, Fix64::One}}));
         },
         1000,
         false},
        {"stored effect 7 adds, stored 8 multiplies",
         1000,
         Fix64(-100),
         0,
         {},
         [](UnitHurtTest& t) {
             // The sum comes before the factor: (-100 - 20) * 1.5 = -180 leaves 820. The other
             // order would give -170 and 830.
             t.Store(7, Fix64(-20));
             t.Store(8, Fix64::OnePointFive);
         },
         820,
         false},
        {"a buff's 8 scales by (100 + v) / 100, its 6 only a magic hit",
         1000,
         Fix64(-100),
         kNear,
         {},
         [](UnitHurtTest& t) {
             // -100 * (100 + 50) / 100 = -150 leaves 850. The 6 of -100 would bring the factor to
             // 0 if it applied to this near hit, so 850 also proves that it is passed over.
             t.defender->m_listBuff.push_back(std::make_unique<ValuesBuff>(
                 t.defender, std::map<std::int32_t, Fix64>{{8, Fix64(50)}, {6, Fix64(-100)}}));
         },
         850,
         false},
        {"a buff's 6 on a magic hit",
         1000,
         Fix64(-100),
         kMagic,
         {},
         [](UnitHurtTest& t) {
             // The same id now meets its hurt type: -100 * (100 - 50) / 100 = -50.
             t.defender->m_listBuff.push_back(
                 std::make_unique<ValuesBuff>(t.defender, std::map<std::int32_t, Fix64>{{6, Fix64(-50)}}));
         },
         950,
         false},
        {"magic: 5 adds, a factor 0 of 6 removes nothing and shows immunity",
         1000,
         Fix64(-100),
         kMagic,
         {},
         [](UnitHurtTest& t) {
             // (-100 + 30) * 0 = 0. A magic hit may be reduced to nothing, unlike the building and
             // near hits below, which keep a minimum loss of 1.
             t.Store(5, Fix64(30));
             t.Store(6, Fix64::Zero);
         },
         1000,
         true},
        {"magic defences do not meet a near hit",
         1000,
         Fix64(-100),
         kNear,
         {},
         [](UnitHurtTest& t) { t.Store(6, Fix64::Zero); },
         900,
         false},
        {"building: 32 adds, a factor 0 of 33 still removes 1",
         1000,
         Fix64(-100),
         kBuilding,
         {},
         [](UnitHurtTest& t) {
             // (-100 + 10) * 0 = 0, but the loss is raised to 1 and leaves 999. Immunity is shown
             // all the same, so the animation does not mean that the hit points stayed as they
             // were.
             t.Store(32, Fix64(10));
             t.Store(33, Fix64::Zero);
         },
         999,
         true},
        {"near: a factor 0 of 36 still removes 1",
         1000,
         Fix64(-100),
         kNear,
         {},
         [](UnitHurtTest& t) { t.Store(36, Fix64::Zero); },
         999,
         true},
        {"far: 39 halves",
         1000,
         Fix64(-100),
         kFar,
         {},
         [](UnitHurtTest& t) { t.Store(39, Fix64::ZeroPointFive); },
         950,
         false},
        {"far defences do not meet a near hit",
         1000,
         Fix64(-100),
         kNear,
         {},
         [](UnitHurtTest& t) { t.Store(39, Fix64::Zero); },
         900,
         false},
        {"no hurt type, no defences",
         1000,
         Fix64(-100),
         0,
         {},
         [](UnitHurtTest& t) {
             // Either factor of 0 would cut the hit down to 1 if its hurt type matched. The full
             // loss of 100 shows that type 0 reaches neither.
             t.Store(33, Fix64::Zero);
             t.Store(36, Fix64::Zero);
         },
         900,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one defender, so buffs, effects, hit points and recorded calls of the
        // previous case are cleared before the setup adds its own.
        defender->m_listBuff.clear();
        defender->m_dicEffects.clear();
        defender->m_fixHp = Fix64(c.startHp);
        // Starts at zero so that an update can be told from none. The update stores the distance
        // to the maximum, not the size of the hit: the heal from 900 to 905 gives 95.
        defender->m_fixAiDecHp = Fix64::Zero;
        calls.clear();
        if (c.setup)
            c.setup(*this);
        HurtObject h = Hit(c.damage, c.hurtType, c.effects);
        defender->doHurt(h);
        EXPECT_EQ(defender->m_fixHp, Fix64(c.hp));
        EXPECT_EQ(Has(calls, immune), c.immune);
        // Only a change of the hit points updates what the computer player reads.
        EXPECT_EQ(defender->m_fixAiDecHp, c.hp == c.startHp ? Fix64::Zero : Fix64(1000 - c.hp));
    }
}

TEST_F(UnitHurtTest, AnInvincibleUnitTakesNothingButTheDebuffRemoval)
{
    defender->setStatus(Status::Invincible, 1);
    Store(8, Fix64(2)); // a raised damage taken: a debuff
    // Two separate losses have to be refused: 100 from the damage and 500 from effect 2, which is
    // 50 % of the maximum.
    HurtObject h = Hit(Fix64(-100), 0, {HitEffect(2, Fix64(-50))});
    // The flag is handled apart from the damage, so a way out of doHurt for invincible units must
    // not come before the debuff removal.
    h.CanRemoveDebuff(true);
    defender->doHurt(h);
    EXPECT_EQ(defender->m_fixHp, Fix64(1000));
    EXPECT_FALSE(defender->m_dicEffects.contains(8)) << "the remove-debuff flag still cleans";
}

TEST_F(UnitHurtTest, ReflectionSendsAShareBackToTheMakerCreditedToItself)
{
    const struct {
        const char* name;
        std::int32_t reflectId;
        std::int32_t hurtType;
        std::int32_t defenderHp;
        std::int32_t attackerHp;
    } cases[]{
        {"12 against a non-magic hit", 12, kNear, 930, 70},
        {"12 does not reflect magic", 12, kMagic, 900, 100},
        {"43 against a building hit", 43, kBuilding, 930, 70},
        {"43 does not reflect a near hit", 43, kNear, 900, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defender->m_dicEffects.clear();
        defender->m_fixHp = Fix64(1000);
        // Reflection also costs the attacker hit points, so both sides are reset for each case.
        attacker->m_fixHp = Fix64(100);
        calls.clear();
        // With 30 %, a hit of 100 splits into 30 for the maker and 70 for the defender: the
        // attacker goes from 100 to 70, the defender from 1000 to 930.
        Store(c.reflectId, Fix64(30));
        HurtObject h = Hit(Fix64(-100), c.hurtType);
        defender->doHurt(h);
        EXPECT_EQ(defender->m_fixHp, Fix64(c.defenderHp));
        EXPECT_EQ(attacker->m_fixHp, Fix64(c.attackerHp));
        EXPECT_EQ(Has(calls, "defender: ShowFantan attacker"), c.attackerHp != 100);
    }
    // The reflected share kills the attacker: its own kill gives no energy.
    defender->m_dicEffects.clear();
    // At 100 % the whole hit goes back, and 50 hit points against 100 damage end at 0, not below.
    Store(12, Fix64(100));
    attacker->m_fixHp = Fix64(50);
    HurtObject h = Hit(Fix64(-100), kNear);
    defender->doHurt(h);
    EXPECT_EQ(attacker->m_fixHp, Fix64::Zero);
    EXPECT_EQ(world.team1().m_nKillUnitEnergyTotal, 0);
}

TEST_F(UnitHurtTest, ASpellsReflectedShareGoesToItsMakerOrIsDropped)
{
    UnitSetup ss = NamedUnit("spell");
    ss.type = CardType::Magic;
    BattleUnitObject& spell = world.unit(world.team1(), At(1, 0), ss);
    Store(12, Fix64(50));
    // The share goes past the spell to the unit that made it: half of 100 costs the attacker 50,
    // while the spell keeps its 100.
    spell.m_maker = attacker;
    HurtObject h = Hit(Fix64(-100), kFar);
    // Replaces the attacker, which Hit has entered as the maker.
    h.Maker(&spell);
    defender->doHurt(h);
    EXPECT_EQ(attacker->m_fixHp, Fix64(50));
    EXPECT_EQ(spell.m_fixHp, Fix64(100));
    EXPECT_EQ(defender->m_fixHp, Fix64(950));
    // A spell without maker: the share is dropped, the defender's is still reduced.
    spell.m_maker = nullptr;
    // The same HurtObject hits again and costs another 50, so doHurt must not leave the reduced
    // amount in it. With -50 left over, the second loss would be 25.
    defender->doHurt(h);
    EXPECT_EQ(attacker->m_fixHp, Fix64(50));
    EXPECT_EQ(defender->m_fixHp, Fix64(900));
}

TEST_F(UnitHurtTest, HealingShowsTheGainAndNeverRaisesTheDead)
{
    defender->m_fixHp = Fix64(500);
    // 300 and 100/4096: the fraction is cut off before the gain is added and shown.
    defender->DoAddHp(Fix64::FromRaw(300 * 4096 + 100));
    EXPECT_EQ(defender->m_fixHp, Fix64(800));
    EXPECT_TRUE(Has(calls, "defender: ShowAddHpAnimation 300"));
    EXPECT_EQ(defender->m_fixAiDecHp, Fix64(200));
    defender->DoDecHp(Fix64(5000), attacker);
    EXPECT_EQ(defender->m_fixHp, Fix64::Zero);
    EXPECT_FALSE(defender->m_bKilled) << "its own death check kills it";
    // Zero hit points are enough to refuse a heal, although m_bKilled is still false at this
    // point.
    defender->DoAddHp(Fix64(10));
    EXPECT_EQ(defender->m_fixHp, Fix64::Zero);
}

// A world per case: no fixture world outlives them.
TEST(UnitHurt, ADeathCountsByTheKindOfTheUnit)
{
    const struct {
        const char* name;
        CardType type;
        std::int32_t id;
        UnitCreateType createType;
        bool linkedCard;
        bool selfKill;
        // Expected counts. Energy, kills and towers are read from the killer's team, deaths from
        // the victim's; in these cases the hero alone adds to kills and deaths.
        std::int32_t killEnergy, kills, deaths, towers;
    } cases[]{
        {"a soldier with a card link", CardType::Soldier, 1, UnitCreateType::Card, true, false, 3, 0, 0, 0},
        {"a soldier found in the card table", CardType::Soldier, 900, UnitCreateType::Card, false, false, 2, 0, 0, 0},
        {"a soldier without any card", CardType::Soldier, 1, UnitCreateType::Card, false, false, 0, 0, 0, 0},
        {"a soldier killed by itself", CardType::Soldier, 900, UnitCreateType::Card, false, true, 0, 0, 0, 0},
        {"a soldier made by nothing", CardType::Soldier, 900, UnitCreateType::None, false, false, 0, 0, 0, 0},
        {"the tower", CardType::Building, 2002, UnitCreateType::Map, false, false, 0, 0, 0, 1},
        {"another building", CardType::Building, 902, UnitCreateType::Map, false, false, 0, 0, 0, 0},
        {"a hero", CardType::Hero, 3001, UnitCreateType::None, false, false, 0, 1, 1, 0},
        {"a spell", CardType::Magic, 903, UnitCreateType::Card, false, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        BattleUnitObject& killer = fresh.unit(fresh.team1(), At(3, 0), NamedUnit("killer"));
        UnitSetup vs = NamedUnit("victim");
        vs.type = c.type;
        vs.id = c.id;
        // The linked card 901 is worth 3. The same id 1 without the link gives 0, so the energy
        // comes from the link and not from the table.
        if (c.linkedCard)
            vs.card = CardManager::Instance().getCardById(901);
        BattleUnitObject& victim = fresh.unit(fresh.team2(), At(0, 0), vs);
        // Set after the creation so that the death reads the value of the case. With None even id
        // 900, worth 2 otherwise, gives nothing.
        victim.m_unitCreateType = c.createType;
        BattleUnitObject* maker = c.selfKill ? &victim : &killer;
        // The victim has 100 hit points: 40 remain after the first blow, 0 after the second. The
        // third must not count the death again, or 3 energy would become 6.
        victim.DoDecHp(Fix64(60), maker);
        EXPECT_EQ(fresh.team1().m_nKillUnitEnergyTotal, 0) << "not yet dead";
        victim.DoDecHp(Fix64(60), maker);
        victim.DoDecHp(Fix64(60), maker); // at 0: ignored
        EXPECT_EQ(fresh.team1().m_nKillUnitEnergyTotal, c.killEnergy);
        EXPECT_EQ(fresh.team1().m_nKillTimes, c.kills);
        EXPECT_EQ(fresh.team2().m_nDieTimes, c.deaths);
        EXPECT_EQ(fresh.team1().m_nDestroyTowerTimes, c.towers);
    }
}

// A world per case: no fixture world outlives them.
TEST(UnitHurt, AKilledArsenalTowerGivesTheEnergyOfItsCard)
{
    for (const bool adopted : {false, true}) {
        SCOPED_TRACE(adopted ? "with a card" : "without a card");
        World fresh;
        BattleUnitObject& killer = fresh.unit(fresh.team1(), At(3, 0), NamedUnit("killer"));
        UnitSetup ts = NamedUnit("tower");
        ts.type = CardType::ArsenalTower;
        auto& tower = fresh.unit<UnitArsenalTower>(fresh.team2(), At(0, 0), ts);
        // The card is named by the tower's creation parameters, and 901 gives the same 3 as the
        // linked card above.
        if (adopted)
            tower.m_ucp = UnitCreateParams(901, CardType::Soldier);
        tower.DoDecHp(Fix64(500), &killer);
        EXPECT_EQ(fresh.team1().m_nKillUnitEnergyTotal, adopted ? 3 : 0);
    }
}

// Differs from UnitHero in its type alone. The last case uses it to show that the windows are
// filled for the exact class, not for classes derived from it.
class HeroOfAKind : public UnitHero {};

// A world per case: no fixture world outlives them.
TEST(UnitHurt, TheHurtWindowsOfAHeroByTheMakersAvoidClass)
{
    const std::int32_t slots = GameData::g_nAIHeroHurtInFrame;
    // Sets the number of slots in a hero's windows, so it has to be in place before the heroes are
    // made. The old value is put back after the loop.
    GameData::g_nAIHeroHurtInFrame = 4;
    const struct {
        const char* name;
        std::int32_t avoid;
        bool subclass;
        std::int32_t window2, window3;
    } cases[]{
        {"class 2 fills both", 2, false, 7, 7},
        {"class 3 fills window 3", 3, false, 0, 7},
        {"class 1 fills none", 1, false, 0, 0},
        {"a kind of hero fills none", 2, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        UnitSetup ms = NamedUnit("maker");
        BattleUnitObject& maker = fresh.unit(fresh.team1(), At(3, 0), ms);
        // The row is copied, changed and then put in place of the old one, so the avoid class
        // stays with this maker and does not reach others that share the row.
        auto row = std::make_shared<UnitBase>(*maker.m_unitBase);
        row->m_bAIAvoid = c.avoid;
        maker.m_unitBase = row;
        UnitSetup hs = NamedUnit("hero");
        hs.type = CardType::Hero;
        UnitHero& hero = c.subclass ? fresh.unit<HeroOfAKind>(fresh.team2(), At(0, 0), hs)
                                    : fresh.unit<UnitHero>(fresh.team2(), At(0, 0), hs);
        ASSERT_EQ(hero.m_listHurtInFrame2.size(), 4U);
        // The two windows get different current slots, so a hurt entered with the index of the
        // other window would show.
        hero.m_nHurtIndex2 = 1;
        hero.m_nHurtIndex3 = 2;
        // 7 and 4000/4096 counts as 7, since whole points are recorded. The slot and the running
        // sum of its window have to grow by the same amount.
        hero.DoDecHp(Fix64::FromRaw(7 * 4096 + 4000), &maker);
        EXPECT_EQ(hero.m_fixCumulativeHurtInLimit2, Fix64(c.window2));
        EXPECT_EQ(hero.m_listHurtInFrame2[1], Fix64(c.window2));
        EXPECT_EQ(hero.m_fixCumulativeHurtInLimit3, Fix64(c.window3));
        EXPECT_EQ(hero.m_listHurtInFrame3[2], Fix64(c.window3));
    }
    GameData::g_nAIHeroHurtInFrame = slots;
}

} // namespace
} // namespace SkillTest

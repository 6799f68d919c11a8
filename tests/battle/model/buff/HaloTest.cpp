// Halos: reach by edge distance, the halo pass, re-tests when a unit moves
// or dies, statuses held while reached, and the overlay-id rule.

#include "SkillTestWorld.h"

#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/unit/Status.h"
#include "lockstep/UnitWidthUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Node;
using SkillRows::Skill;

const Fix64 kFrame = Fix64::FromRaw(273);

FixVector3 AtX(std::int64_t raw) { return FixVector3(Fix64::FromRaw(raw), Fix64::Zero, Fix64::Zero); }

class HaloTest : public ::testing::Test {
protected:
    // A maker whose normal attack's node is a friend-side halo of reach 2
    // (150 table units) granting status 7 and effect 3 = 5.
    BattleUnitObject& maker(FixVector3 at, int overlay = 0, int overlayId = 5, Player* owner = nullptr,
                            int distance = 150)
    {
        UnitSetup setup = NamedUnit("maker");
        setup.type = CardType::Building;
        setup.skills = {Skill(80,
                              json::array({Node({{0, 3},
                                                 {1, 1},
                                                 {5, json::array({json::array({99, 7}), json::array({3, 5})})},
                                                 {11, distance},
                                                 {17, overlay},
                                                 {22, overlayId}})}))};
        BattleUnitObject& m = w->unit(owner ? *owner : w->team1(), at, setup);
        m.MakeHalo(*m.m_normalAttack->getMainTarget());
        return m;
    }
    // A building of width 0.5 (footprint factor 1 in every direction).
    BattleUnitObject& unit(const char* name, FixVector3 at, Player* owner = nullptr)
    {
        UnitSetup setup = NamedUnit(name);
        setup.type = CardType::Building;
        setup.width = Fix64::ZeroPointFive;
        return w->unit(owner ? *owner : w->team1(), at, setup);
    }
    static void pass() { GameData::g_troopManager->m_haloManager->updateLogic(kFrame); }
    static bool carries(const BattleUnitObject& u) { return !u.m_listHalo.empty(); }
    // Node instances a test makes beside the units' own: they outlive the
    // world's halos.
    std::vector<std::unique_ptr<SkillTargetData>> nodes;
    World world;
    World* w = &world; // the world the helpers build in
};

TEST_F(HaloTest, ReachesTheFriendSideWithinRangeOnThePass)
{
    BattleUnitObject& m = maker(AtX(0));
    BattleUnitObject& in = unit("in", AtX(9830));    // 2.4: edge 1.9
    BattleUnitObject& out = unit("out", AtX(10650)); // 2.6: edge 2.1
    BattleUnitObject& enemy = unit("enemy", AtX(4096), &world.team2());
    UnitSetup unarmoured = NamedUnit("bare", 0);
    BattleUnitObject& bare = world.unit(world.team1(), AtX(4096), unarmoured);
    EXPECT_FALSE(carries(in)) << "not before the halo pass";
    pass();
    const struct {
        const char* name;
        const BattleUnitObject* u;
        bool reached;
    } cases[]{{"maker", &m, true},
              {"at 2.4", &in, true},
              {"at 2.6", &out, false},
              {"enemy", &enemy, false},
              {"no armour", &bare, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(carries(*c.u), c.reached);
        EXPECT_EQ(c.u->checkStatus(Status::Invisible), c.reached);
        EXPECT_EQ(c.u->m_listHalo.empty() ? Fix64::Zero : c.u->m_listHalo[0]->halo().GetEffectValue(3),
                  c.reached ? Fix64(5) : Fix64::Zero);
    }
    EXPECT_FALSE(m.m_listMakeHalos[0]->NeedUpdate());
    EXPECT_EQ(m.m_listMakeHalos[0]->UniqueID(), m.m_strUniqueId + "-80");
}

// The reach rule computed from its definition: the polar distance less the
// width times the footprint factor toward the polar angle, within range.
bool ReachedByTheRule(const BattleUnitObject& maker, const BattleUnitObject& u, Fix64 range)
{
    const LockStep::FixVector2 polar =
        UnitWidthUtils::PolarCoordinate(maker.m_fixv3LogicPosition, u.m_fixv3LogicPosition);
    return polar.x - u.m_unitBase->m_unitWidth * UnitWidthUtils::WidthScale(polar, u.m_unitBase->m_unitType) <= range;
}

TEST_F(HaloTest, TheReachTestIsTheEdgeDistanceRuleAtEveryStepAcrossTheRim)
{
    BattleUnitObject& m = maker(AtX(0));
    const Halo& halo = *m.m_listMakeHalos[0];
    ASSERT_EQ(halo.Range(), Fix64(2));
    const struct {
        const char* name;
        CardType type;
        Fix64 width;
    } kinds[]{{"a soldier of width 0.5", CardType::Soldier, Fix64::ZeroPointFive},
              {"a soldier of width 1.5", CardType::Soldier, Fix64::OnePointFive},
              {"a soldier of width 0", CardType::Soldier, Fix64::Zero},
              {"a soldier of width -0.5", CardType::Soldier, -Fix64::ZeroPointFive},
              {"a building of width 0.5", CardType::Building, Fix64::ZeroPointFive}};
    // Directions dz : dx in quarters, in all four quadrants.
    const std::int64_t kSlopes[] = {0, 1, 2, 4, 8, 16, -1, -3, -7};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        UnitSetup setup = NamedUnit(k.name);
        setup.type = k.type;
        setup.width = k.width;
        BattleUnitObject& u = w->unit(w->team1(), AtX(0), setup);
        int reached = 0;
        int refused = 0;
        for (const std::int64_t slope : kSlopes)
            for (std::int64_t x = -16384; x <= 16384; x += 13) {
                // The unit is placed without a re-test: only the reach test runs.
                u.m_fixv3LogicPosition = FixVector3(Fix64::FromRaw(x), Fix64::Zero, Fix64::FromRaw(x * slope / 4));
                const bool expected = ReachedByTheRule(m, u, halo.Range());
                ASSERT_EQ(halo.checkUnitInRange(u), expected) << "at raw " << x << ", slope " << slope << "/4";
                ++(expected ? reached : refused);
            }
        // The sweep crosses the rim both ways.
        EXPECT_GT(reached, 0);
        EXPECT_GT(refused, 0);
    }
}

// The reach test against the plain rule (the armour filter, then the polar
// distance less the scaled width within range) for ranges from 0 to 13, unit
// kinds of every width sign and footprint, makers anywhere: random offsets
// near and far, the raw steps around each ray's rim (where the edge distance
// equals the range), and the raw steps around the squared-distance refusal's
// limit on the axes and diagonals.
TEST_F(HaloTest, TheReachTestMatchesThePlainRuleOnRandomAndBoundaryOffsets)
{
    const int kDistances[] = {0, 1, 75, 100, 150, 377, 1000}; // table units, 75 a world unit
    const struct {
        const char* name;
        CardType type;
        std::int32_t armor;
        Fix64 width;
    } kinds[]{{"a soldier of width 0.5", CardType::Soldier, 1, Fix64::ZeroPointFive},
              {"a hero of width 1.3", CardType::Hero, 2, Fix64::FromRaw(5325)},
              {"a soldier of width 0", CardType::Soldier, 1, Fix64::Zero},
              {"a soldier of width -0.75", CardType::Soldier, 1, Fix64::FromRaw(-3072)},
              {"a building of width 0.5", CardType::Building, 1, Fix64::ZeroPointFive},
              {"a tower of width 2.25", CardType::ArsenalTower, 4, Fix64::FromRaw(9216)},
              {"a unit without armour", CardType::Soldier, 0, Fix64::ZeroPointFive}};
    std::uint64_t seed = 0x5EEDF00DULL;
    auto next = [&](std::int64_t span) { // uniform in [-span, span]
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int64_t>((seed >> 17) % static_cast<std::uint64_t>(2 * span + 1)) - span;
    };
    std::int64_t onTheRim = 0;
    std::int64_t tested = 0;
    for (const int distance : kDistances) {
        World fresh;
        w = &fresh;
        BattleUnitObject& m = maker(AtX(0), 0, 5, nullptr, distance);
        const Halo& halo = *m.m_listMakeHalos[0];
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + ", range " + std::to_string(halo.Range().RawValue()) + " raw");
            UnitSetup setup = NamedUnit(k.name, k.armor);
            setup.type = k.type;
            setup.width = k.width;
            BattleUnitObject& u = w->unit(w->team1(), AtX(0), setup);
            const std::int64_t reach = (halo.Range() + Fix64::Abs(k.width)).RawValue() + 4096;
            // Only the reach test runs: positions are set without a re-test.
            auto check = [&](FixVector3 from, std::int64_t dx, std::int64_t dz) {
                m.m_fixv3LogicPosition = from;
                u.m_fixv3LogicPosition = from + FixVector3(Fix64::FromRaw(dx), Fix64::Zero, Fix64::FromRaw(dz));
                const bool expected = u.m_unitBase->m_unitArmor != 0 && ReachedByTheRule(m, u, halo.Range());
                ++tested;
                const LockStep::FixVector2 polar =
                    UnitWidthUtils::PolarCoordinate(m.m_fixv3LogicPosition, u.m_fixv3LogicPosition);
                onTheRim +=
                    polar.x - u.m_unitBase->m_unitWidth * UnitWidthUtils::WidthScale(polar, k.type) == halo.Range() ? 1
                                                                                                                    : 0;
                return halo.checkUnitInRange(u) == expected;
            };
            for (int i = 0; i < 3000; ++i) {
                const FixVector3 from(Fix64::FromRaw(next(1 << 22)), Fix64::Zero, Fix64::FromRaw(next(1 << 22)));
                const std::int64_t span = i % 3 == 0 ? 4 * reach : reach;
                const std::int64_t dx = next(span);
                const std::int64_t dz = next(span);
                ASSERT_TRUE(check(from, dx, dz)) << "offset raw " << dx << ", " << dz;
            }
            // Rays of random slopes: the first raw step out of reach found
            // by bisection, and the steps on both sides of it.
            for (int i = 0; i < 200; ++i) {
                const std::int64_t sx = next(64);
                const std::int64_t sz = next(64);
                if (sx == 0 && sz == 0)
                    continue;
                const std::int64_t scale = std::max(std::abs(sx), std::abs(sz));
                auto along = [&](std::int64_t t) { return check(FixVector3(), t * sx / scale, t * sz / scale); };
                auto reached = [&](std::int64_t t) {
                    m.m_fixv3LogicPosition = FixVector3();
                    u.m_fixv3LogicPosition =
                        FixVector3(Fix64::FromRaw(t * sx / scale), Fix64::Zero, Fix64::FromRaw(t * sz / scale));
                    return halo.checkUnitInRange(u);
                };
                std::int64_t lo = 0;
                std::int64_t hi = 2 * reach;
                while (hi - lo > 1) {
                    const std::int64_t mid = (lo + hi) / 2;
                    (reached(mid) ? lo : hi) = mid;
                }
                for (std::int64_t t = hi - 6; t <= hi + 6; ++t)
                    ASSERT_TRUE(along(t)) << "ray " << sx << ":" << sz << " at " << t;
            }
            // The squared refusal's limit: range + width bound + 1 raw.
            const std::int64_t limit =
                (halo.Range() + UnitWidthUtils::ScaledWidthBound(k.width) + Fix64::FromRaw(1)).RawValue();
            for (const auto& [ax, az] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}})
                for (std::int64_t t = limit - 4; t <= limit + 4; ++t) {
                    const std::int64_t along = ax != 0 && az != 0 ? t * 2896 / 4096 : t; // diagonals: t / sqrt 2
                    for (std::int64_t e = -2; e <= 2; ++e)
                        ASSERT_TRUE(check(FixVector3(), ax * along + e, az * along))
                            << "limit " << limit << ", " << ax << ":" << az << " at " << t << " + " << e;
                }
        }
        w = &world;
    }
    EXPECT_GT(onTheRim, 50) << "the edge distance equals the range in some of " << tested << " cases";
}

TEST_F(HaloTest, AMovingUnitIsReTestedAtOnce)
{
    maker(AtX(0));
    BattleUnitObject& a = unit("a", AtX(9830));
    BattleUnitObject& b = unit("b", AtX(10650));
    pass();
    a.SetLogicPosition(AtX(12288), false);
    b.SetLogicPosition(AtX(8192), false);
    EXPECT_FALSE(carries(a));
    EXPECT_FALSE(a.checkStatus(Status::Invisible));
    EXPECT_TRUE(carries(b));
    EXPECT_TRUE(b.checkStatus(Status::Invisible));
}

// A halo skill cast again raises one more halo of the same maker and node;
// one reach test answers them all, afresh at every move.
TEST_F(HaloTest, HalosOfOneMakerAndNodeAreTakenAndDroppedTogether)
{
    BattleUnitObject& m = maker(AtX(0), 1); // overlay 1: every halo of the id is held
    m.MakeHalo(*m.m_normalAttack->getMainTarget());
    BattleUnitObject& other = maker(AtX(40960), 1); // 10 away
    ASSERT_EQ(m.m_listMakeHalos.size(), 2u);
    BattleUnitObject& a = unit("a", AtX(30000));
    pass();
    const struct {
        const char* name;
        std::int64_t x;
        std::size_t carried; // halos of m, then of other
        std::size_t carriedOfOther;
    } steps[]{{"near m", 8192, 2, 0}, {"between", 20480, 0, 0}, {"near other", 36864, 0, 1}, {"back", 9830, 2, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        a.SetLogicPosition(AtX(step.x), false);
        std::size_t ofM = 0;
        std::size_t ofOther = 0;
        for (const auto& record : a.m_listHalo) {
            ofM += record->halo().Maker() == &m ? 1 : 0;
            ofOther += record->halo().Maker() == &other ? 1 : 0;
        }
        EXPECT_EQ(ofM, step.carried);
        EXPECT_EQ(ofOther, step.carriedOfOther);
        EXPECT_EQ(a.checkStatus(Status::Invisible), step.carried + step.carriedOfOther > 0);
    }
}

// Halos of one maker raised by different instances of one node row share
// one answer per range: the instance whose level adds 1 to the reach (75
// table units) is its own group. Every halo's record follows its own reach
// test at every move.
TEST_F(HaloTest, HalosOfOneNodeRowShareTheAnswerOfTheirRange)
{
    BattleUnitObject& m = maker(AtX(0), 1);
    SkillTargetData& own = *m.m_normalAttack->getMainTarget();
    const SkillTargetData::LevelEffects farther{{SkillLevelEffectId::kTargetDistance, 75}};
    nodes.push_back(std::make_unique<SkillTargetData>(m.m_normalAttack, &own.skillTargetBase(), nullptr, nullptr));
    nodes.push_back(std::make_unique<SkillTargetData>(m.m_normalAttack, &own.skillTargetBase(), &farther, nullptr));
    m.MakeHalo(*nodes[0]);
    m.MakeHalo(*nodes[1]);
    m.MakeHalo(own);
    ASSERT_EQ(m.m_listMakeHalos[2]->Range(), Fix64(3));
    BattleUnitObject& a = unit("a", AtX(30000));
    BattleUnitObject& enemy = unit("enemy", AtX(30000), &world.team2());
    pass();
    const struct {
        const char* name;
        std::int64_t x;
        std::size_t carried;
    } steps[]{{"within 2", 8192, 4}, {"between 2 and 3", 12288, 1}, {"beyond 3", 20480, 0}, {"back", 9830, 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        a.SetLogicPosition(AtX(step.x), false);
        enemy.SetLogicPosition(AtX(step.x), false);
        EXPECT_EQ(a.m_listHalo.size(), step.carried);
        for (const auto& halo : m.m_listMakeHalos) {
            const bool held = std::any_of(a.m_listHalo.begin(), a.m_listHalo.end(),
                                          [&](const auto& record) { return &record->halo() == halo.get(); });
            EXPECT_EQ(held, halo->checkUnitInRange(a)) << "range " << halo->Range().RawValue() << " raw";
        }
        EXPECT_TRUE(enemy.m_listHalo.empty()) << "a friend-side halo";
    }
}

// A unit whose halos are reset takes them again into the buffer its record
// list had: the reset hands the list's records out and keeps its room, so a
// unit reset every frame does not grow its list anew each time.
TEST_F(HaloTest, AResetUnitRetakesItsHalosIntoTheBufferItHad)
{
    // Overlay ids of their own, so that each halo holds beside the others.
    maker(AtX(0), 0, 5);
    maker(AtX(2048), 0, 6);
    maker(AtX(6144), 0, 7);
    BattleUnitObject& a = unit("a", AtX(4096));
    pass();
    ASSERT_EQ(a.m_listHalo.size(), 3u);
    for (int reset = 0; reset < 3; ++reset) {
        SCOPED_TRACE(reset);
        const void* buffer = a.m_listHalo.data();
        a.ResetHalo();
        pass();
        ASSERT_EQ(a.m_listHalo.size(), 3u);
        EXPECT_EQ(a.m_listHalo.data(), buffer);
    }
}

TEST_F(HaloTest, AMovingMakerFlagsItsHaloForTheNextPass)
{
    BattleUnitObject& m = maker(AtX(0));
    BattleUnitObject& a = unit("a", AtX(9830));
    pass();
    m.SetLogicPosition(AtX(32768), false); // a is now 5.6 away
    EXPECT_TRUE(m.m_listMakeHalos[0]->NeedUpdate());
    EXPECT_FALSE(carries(a)) << "taken off every unit";
    EXPECT_TRUE(carries(m)) << "the maker re-tests itself";
    pass();
    EXPECT_FALSE(carries(a));
    m.SetLogicPosition(AtX(0), false);
    pass();
    EXPECT_TRUE(carries(a));
}

TEST_F(HaloTest, TheMakersDeathTakesTheHaloOffAtOnceAndEndsItOnThePass)
{
    BattleUnitObject& m = maker(AtX(0));
    BattleUnitObject& a = unit("a", AtX(4096));
    pass();
    ASSERT_TRUE(carries(a));
    m.killSelf();
    EXPECT_FALSE(carries(a));
    EXPECT_FALSE(a.checkStatus(Status::Invisible));
    EXPECT_EQ(GameData::g_troopManager->m_haloManager->m_listHalos.size(), 1u);
    pass();
    EXPECT_TRUE(GameData::g_troopManager->m_haloManager->m_listHalos.empty());
    EXPECT_FALSE(carries(a));
    EXPECT_FALSE(carries(m));
}

TEST_F(HaloTest, OverlayIdsKeepTheFirstHaloUnlessModeOne)
{
    const struct {
        const char* name;
        int overlay;
        int secondOverlayId;
        std::size_t carried;
    } cases[]{{"mode 0, same id", 0, 5, 1},
              {"mode 2, same id", 2, 5, 1},
              {"mode 1, same id", 1, 5, 2},
              {"mode 0, other id", 0, 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        w = &fresh;
        maker(AtX(0), c.overlay, 5);
        maker(AtX(8192), c.overlay, c.secondOverlayId);
        BattleUnitObject& a = unit("a", AtX(4096));
        pass();
        ASSERT_EQ(a.m_listHalo.size(), c.carried);
        EXPECT_EQ(&a.m_listHalo[0]->halo(), GameData::g_troopManager->m_haloManager->m_listHalos[0].get());
        w = &world;
    }
}

TEST_F(HaloTest, EachUnitHoldsItsOwnRecordsThroughMovesAndDeaths)
{
    BattleUnitObject& m = maker(AtX(0));
    BattleUnitObject& a = unit("a", AtX(4096));
    BattleUnitObject& b = unit("b", AtX(8192));
    pass();
    Halo& halo = *m.m_listMakeHalos[0];
    const struct {
        const char* name;
        std::function<void()> step;
        bool makerHolds;
        bool aHolds;
        bool bHolds;
    } steps[]{
        {"the pass reaches all three", [] {}, true, true, true},
        {"a moves out", [&] { a.SetLogicPosition(AtX(20480), false); }, true, false, true},
        {"a moves back in", [&] { a.SetLogicPosition(AtX(4096), false); }, true, true, true},
        {"b dies", [&] { b.killSelf(); }, true, true, false},
        {"the maker dies", [&] { m.killSelf(); }, false, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        for (const auto& [u, holds] : {std::pair{&m, s.makerHolds}, {&a, s.aHolds}, {&b, s.bHolds}}) {
            SCOPED_TRACE(u->m_strUniqueId);
            ASSERT_EQ(u->m_listHalo.size(), holds ? 1u : 0u);
            EXPECT_EQ(u->checkStatus(Status::Invisible), holds);
            if (holds) {
                EXPECT_EQ(&u->m_listHalo[0]->Target(), u);
                EXPECT_EQ(&u->m_listHalo[0]->halo(), &halo);
            }
        }
    }
}

TEST_F(HaloTest, ARecordKeepsItsHaloAliveAfterTheHaloListForgetsIt)
{
    BattleUnitObject& m = maker(AtX(0));
    BattleUnitObject& a = unit("a", AtX(4096));
    pass();
    std::weak_ptr<Halo> halo = m.m_listMakeHalos[0];
    GameData::g_troopManager->m_haloManager->m_listHalos.clear();
    m.m_listMakeHalos.clear();
    ASSERT_FALSE(halo.expired()) << "held by the records";
    a.RemoveHalo(*halo.lock());
    m.RemoveHalo(*halo.lock());
    EXPECT_TRUE(halo.expired());
    EXPECT_FALSE(a.checkStatus(Status::Invisible));
}

TEST_F(HaloTest, AHaloThatRemovesDebuffsDoesSoInEveryFrameOfTheUnitsItReaches)
{
    // A carrier of a removable buff (effect 10 = -20) and of a lowered
    // attack (effect 3 stored at -5), reached by a friend halo.
    const struct {
        const char* name;
        bool removesDebuffs; // the halo's node carries effect 44
        std::int32_t delayInBattle;
        bool cleared;
    } cases[]{{"a removing halo on an active unit", true, 0, true},
              {"a removing halo on a unit still waiting to enter", true, 3, true},
              {"a halo without effect 44", false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        w = &fresh;
        UnitSetup haloSetup = NamedUnit("maker");
        haloSetup.type = CardType::Building;
        const json effects =
            c.removesDebuffs ? SkillRows::Effects({{44, 1}, {19, 10}}) : SkillRows::Effects({{19, 10}});
        haloSetup.skills = {Skill(80, json::array({Node({{0, 3}, {1, 1}, {5, effects}, {11, 150}})}))};
        BattleUnitObject& m = fresh.unit(fresh.team1(), AtX(0), haloSetup);
        m.MakeHalo(*m.m_normalAttack->getMainTarget());
        UnitSetup carrierSetup = NamedUnit("carrier");
        carrierSetup.type = CardType::Building;
        carrierSetup.skills = {
            Skill(81, json::array({Node({{0, 2}, {5, SkillRows::Effects({{10, -20}})}, {18, 10}, {25, 1}})}))};
        BattleUnitObject& u = fresh.unit(fresh.team1(), AtX(4096), carrierSetup);
        u.addBuff(*u.m_normalAttack->getMainTarget());
        u.m_dicEffects.emplace(3, SkillEffectData(Fix64(-5), nullptr));
        u.m_nDelayInBattle = c.delayInBattle;
        pass();
        ASSERT_EQ(u.m_listHalo.size(), 1u);
        u.updateLogic(kFrame);
        EXPECT_EQ(u.m_listBuff[0]->isEnd(), c.cleared);
        EXPECT_EQ(u.m_dicEffects.contains(3), !c.cleared);
        EXPECT_EQ(u.m_nDelayInBattle, std::max(c.delayInBattle - 1, 0));
        w = &world;
    }
}

} // namespace
} // namespace SkillTest

// The unit grid of the team manager returns what the plain scans return,
// ties and order included: seeded battles of walking, fighting units run
// with the grid and without it frame by frame to the same state, and inside
// a world step every unit's nearest enemy in vision and nearest target in
// skill range, and every unit's list of targets in skill range, are the
// plain scans' answers, also after units change sides or move inside it.
// The grid's own account of its units notices every stale entry.

#include "MovingBattle.h"

#include "battle/model/unit/UnitBase.h"
#include "lockstep/Config.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace MovingBattle {
namespace {

TEST(UnitGrid, SeededBattlesRunToTheSameStatesWithAndWithoutTheGrid)
{
    for (const std::uint64_t seed : {1ULL, 77ULL, 0xC0FFEEULL}) {
        SCOPED_TRACE(seed);
        std::vector<std::uint64_t> plain;
        {
            Battle battle(90, seed);
            GameData::g_troopManager->m_bSpatialIndex = false;
            for (int f = 0; f < 240; ++f) {
                battle.Frame();
                plain.push_back(Battle::Hash());
            }
            GameData::g_troopManager->m_bSpatialIndex = true;
        }
        Battle battle(90, seed);
        std::vector<FixVector3> start;
        for (const BattleUnitObject* u : GameData::g_troopManager->m_listUnitsOrderByWeight)
            start.push_back(u->m_fixv3LogicPosition);
        for (int f = 0; f < 240; ++f) {
            battle.Frame();
            ASSERT_EQ(Battle::Hash(), plain[static_cast<std::size_t>(f)]) << "frame " << f + 1;
        }
        // They walked and fought.
        std::size_t moved = 0;
        std::size_t hurt = 0;
        const auto& units = GameData::g_troopManager->m_listUnitsOrderByWeight;
        for (std::size_t i = 0; i < units.size() && i < start.size(); ++i) {
            moved += units[i]->m_fixv3LogicPosition != start[i] ? 1 : 0;
            hurt += units[i]->m_fixHp < Fix64(4000) ? 1 : 0;
        }
        EXPECT_GT(moved, units.size() / 2);
        EXPECT_GT(hurt, units.size() / 4);
    }
}

TEST(UnitGrid, EveryNearestEnemyInVisionIsThePlainScansAnswer)
{
    Battle battle(120, 5);
    TroopManager& tm = *GameData::g_troopManager;
    // Far-away units (the grid's overflow), units on one spot (ties) and a
    // wide vision.
    Player& far = *tm.m_listTroops[1]->m_listPlayer[0];
    BattleUnitObject& a = *far.m_listUnits[0];
    a.SetLogicPosition(FixVector3(Fix64(50000), Fix64::Zero, Fix64(3)), false);
    BattleUnitObject& b = *tm.m_listTroops[2]->m_listPlayer[0]->m_listUnits[0];
    b.m_fixVisionDistance = Fix64(60000);
    std::int32_t compared = 0;
    std::int32_t found = 0;
    std::int32_t inRange = 0;
    std::vector<TargetObject> listed;
    std::vector<TargetObject> plainList;
    std::size_t longest = 0;
    for (int f = 0; f < 150; ++f) {
        battle.Frame();
        tm.BeginSpatialIndex();
        if (f % 30 == 10) {
            // Inside the window: a unit changes sides, another steps within
            // its cell and a third jumps next to an enemy.
            Player& left = *tm.m_listTroops[1]->m_listPlayer[0];
            Player& right = *tm.m_listTroops[2]->m_listPlayer[0];
            BattleUnitObject& turncoat = *left.m_listUnits[static_cast<std::size_t>(f) % left.m_listUnits.size()];
            turncoat.SetPlayer(&right, false, false);
            BattleUnitObject& stepper = *right.m_listUnits[1];
            stepper.SetLogicPosition(
                stepper.m_fixv3LogicPosition + FixVector3(Fix64::FromRaw(7), Fix64::Zero, Fix64::FromRaw(-5)), false);
            BattleUnitObject& jumper = *left.m_listUnits[2];
            jumper.SetLogicPosition(
                right.m_listUnits[3]->m_fixv3LogicPosition + FixVector3(Fix64::One, Fix64::Zero, Fix64::Zero), false);
        }
        for (const auto& troop : tm.m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits) {
                    for (const Fix64 vision : {Fix64::Zero, Fix64(3), Fix64(25)}) {
                        const TargetObject indexed = tm.getNearestTargetInVision(*u, vision);
                        tm.m_bSpatialIndex = false;
                        const TargetObject scanned = tm.getNearestTargetInVision(*u, vision);
                        tm.m_bSpatialIndex = true;
                        ASSERT_EQ(indexed.m_target, scanned.m_target) << u->m_strUniqueId << " frame " << f;
                        ASSERT_EQ(indexed.m_distance, scanned.m_distance);
                        ++compared;
                        found += indexed.m_target ? 1 : 0;
                    }
                    // The release test's query: one node, and an enemy node
                    // before a node of every side (a unit listed twice).
                    const TargetFilter enemy{TargetType::Enemy, 0, 0};
                    const TargetFilter all{TargetType::All, 1, 0};
                    const std::vector<std::vector<TargetFilter>> nodeLists{{enemy}, {enemy, all}, {all, enemy}};
                    for (const auto& nodes : nodeLists)
                        for (const Fix64 reach : {Fix64::One, Fix64(2), Fix64(7)}) {
                            const TargetObject indexed = tm.getNearestTargetInSkillRange(*u, nodes, reach);
                            tm.m_bSpatialIndex = false;
                            const TargetObject scanned = tm.getNearestTargetInSkillRange(*u, nodes, reach);
                            tm.m_bSpatialIndex = true;
                            ASSERT_EQ(indexed.m_target, scanned.m_target) << u->m_strUniqueId << " frame " << f;
                            ASSERT_EQ(indexed.m_distance, scanned.m_distance);
                            inRange += indexed.m_target ? 1 : 0;
                        }
                    // The list query: every entry in the plain scan's order.
                    for (const auto& nodes : nodeLists)
                        for (const Fix64 reach : {Fix64::One, Fix64(4)}) {
                            tm.getTargetInSkillRange(*u, nodes, reach, listed);
                            tm.m_bSpatialIndex = false;
                            tm.getTargetInSkillRange(*u, nodes, reach, plainList);
                            tm.m_bSpatialIndex = true;
                            ASSERT_EQ(listed.size(), plainList.size()) << u->m_strUniqueId << " frame " << f;
                            for (std::size_t k = 0; k < listed.size(); ++k) {
                                ASSERT_EQ(listed[k].m_target, plainList[k].m_target);
                                ASSERT_EQ(listed[k].m_distance, plainList[k].m_distance);
                            }
                            longest = std::max(longest, listed.size());
                        }
                }
        tm.EndSpatialIndex();
    }
    EXPECT_GT(found, compared / 4);
    EXPECT_LT(found, compared);
    EXPECT_GT(inRange, 0);
    EXPECT_GT(longest, 3U);
}

// Compares the grid's nearest enemy in vision of `seer` within `range`,
// with each guess of `guesses` as its first walk's, with the plain scan's
// answer (left in `scanned`); `each(indexed, guess)` sees every answer.
template <class F>
void ExpectVisionAsScanned(TroopManager& tm, BattleUnitObject& seer, Fix64 range, const std::vector<Fix64>& guesses,
                           TargetObject& scanned, F&& each)
{
    tm.m_bSpatialIndex = false;
    scanned = tm.getNearestTargetInVision(seer, range);
    tm.m_bSpatialIndex = true;
    for (const Fix64 guess : guesses) {
        SCOPED_TRACE(seer.m_strUniqueId + " range " + std::to_string(range.RawValue()) + " guess " +
                     std::to_string(guess.RawValue()));
        seer.m_fixVisionGuess = guess;
        const TargetObject indexed = tm.getNearestTargetInVision(seer, range);
        ASSERT_EQ(indexed.m_target, scanned.m_target);
        ASSERT_EQ(indexed.m_distance, scanned.m_distance);
        each(indexed, guess);
    }
}

// The vision query's distance tests through the grid at their edges: the
// range a raw step either side of a candidate's distance, candidates at the
// same distance in other cells (the tie goes to the scan order) or a raw step
// farther, and a range so long that the squared test refuses nothing; each
// with the seer's guess for the first walk none, zero, or a raw step either
// side of a candidate's distance (the answer never depends on it).
TEST(UnitGrid, NearestEnemyInVisionAtTheEdgesOfRangeAndTies)
{
    World world;
    TroopManager& tm = *GameData::g_troopManager;
    const FixVector3 centre(Fix64::FromRaw(1234), Fix64::Zero, Fix64::FromRaw(2917));
    std::vector<BattleUnitObject*> seers{
        &world.unit(world.team1(), centre, NamedUnit("seer")),
        &world.unit(world.team1(), centre + FixVector3(Fix64(7), Fix64::Zero, Fix64(-2)), NamedUnit("seer2"))};
    std::int32_t n = 0;
    const auto enemy = [&](std::int64_t dx, std::int64_t dz) {
        world.unit(world.team2(), centre + FixVector3(Fix64::FromRaw(dx), Fix64::Zero, Fix64::FromRaw(dz)),
                   NamedUnit("e" + std::to_string(n++)));
    };
    // Mirror images (equal distances, other cells), a raw step apart, along
    // an axis and a diagonal, near and beyond a cell's side.
    for (const std::int64_t d : {std::int64_t{13000}, std::int64_t{20000}, std::int64_t{33000}}) {
        enemy(d, 0);
        enemy(-d, 0);
        enemy(0, d + 1);
        enemy(d * 2896 / 4096, d * 2896 / 4096);
        enemy(-(d * 2896 / 4096), -(d * 2896 / 4096) - 1);
    }
    tm.BeginSpatialIndex();
    std::vector<Fix64> ranges{Fix64::Zero, Fix64(600000)};
    for (const auto& u : world.team2().m_listUnits)
        for (const BattleUnitObject* seer : seers)
            for (const std::int64_t k : {-1, 0, 1})
                ranges.push_back(FixVector3::Distance(seer->m_fixv3LogicPosition, u->m_fixv3LogicPosition) +
                                 Fix64::FromRaw(k));
    std::set<const BattleUnitObject*> answers;
    std::int32_t empty = 0;
    std::int32_t guessedRight = 0;
    for (BattleUnitObject* seer : seers) {
        std::vector<Fix64> guesses{Fix64::FromRaw(-1), Fix64::Zero};
        for (const auto& u : world.team2().m_listUnits)
            for (const std::int64_t k : {-1, 0, 1})
                guesses.push_back(FixVector3::Distance(seer->m_fixv3LogicPosition, u->m_fixv3LogicPosition) +
                                  Fix64::FromRaw(k));
        TargetObject scanned(nullptr, Fix64::Zero);
        for (const Fix64 range : ranges)
            ASSERT_NO_FATAL_FAILURE(ExpectVisionAsScanned(
                tm, *seer, range, guesses, scanned, [&](const TargetObject& indexed, Fix64 guess) {
                    answers.insert(indexed.m_target);
                    empty += indexed.m_target ? 0 : 1;
                    guessedRight += indexed.m_target && guess >= Fix64::Zero && indexed.m_distance <= guess ? 1 : 0;
                }));
    }
    tm.EndSpatialIndex();
    // Both seers found something, and nothing just short of the nearest;
    // many answers lay within the guess.
    EXPECT_GE(answers.size(), 3U);
    EXPECT_GT(empty, 0);
    EXPECT_GT(guessedRight, 100);
}

// The vision query refuses most units by their ground offsets alone and
// tests the rest on all three axes: enemies above or below the seer, nearer
// on the ground than an enemy level with it but farther in all, at equal
// distances through different heights (the tie goes to the scan order), and
// seers off the ground; each range and guess a raw step either side of a
// candidate's distance, compared with the plain scan.
TEST(UnitGrid, NearestEnemyInVisionWithHeights)
{
    World world;
    TroopManager& tm = *GameData::g_troopManager;
    const FixVector3 centre(Fix64::FromRaw(3001), Fix64::Zero, Fix64::FromRaw(-1777));
    const auto at = [&](std::int64_t dx, std::int64_t dy, std::int64_t dz) {
        return centre + FixVector3(Fix64::FromRaw(dx), Fix64::FromRaw(dy), Fix64::FromRaw(dz));
    };
    std::vector<BattleUnitObject*> seers{&world.unit(world.team1(), at(0, 0, 0), NamedUnit("level")),
                                         &world.unit(world.team1(), at(0, 9000, 0), NamedUnit("raised")),
                                         &world.unit(world.team1(), at(4100, -7000, 300), NamedUnit("sunk"))};
    std::int32_t n = 0;
    const auto enemy = [&](std::int64_t dx, std::int64_t dy, std::int64_t dz) {
        world.unit(world.team2(), at(dx, dy, dz), NamedUnit("e" + std::to_string(n++)));
    };
    // Nearest on the ground but high above or deep below; level and farther
    // on the ground; at the distance of the level e3 through a height (a 3,
    // 4, 5 triangle, in another cell: nearer on the ground, later in the
    // scan, so e3 wins the tie for the level seer); one straight above it.
    enemy(8192, 20480, 0);
    enemy(-4096, -16384, 4096);
    enemy(12288, 0, 0);
    enemy(0, 0, -10240);
    enemy(-6144, 8192, 0);
    enemy(0, 20480, 0);
    enemy(0, 0, 20480);
    enemy(20000, 0, 17000);
    tm.BeginSpatialIndex();
    std::set<const BattleUnitObject*> answers;
    std::int32_t compared = 0;
    std::int32_t groundNearestLost = 0;
    for (BattleUnitObject* seer : seers) {
        std::vector<Fix64> edges{Fix64::FromRaw(-1), Fix64::Zero, Fix64(600000)};
        for (const auto& u : world.team2().m_listUnits)
            for (const std::int64_t k : {-1, 0, 1})
                edges.push_back(FixVector3::Distance(seer->m_fixv3LogicPosition, u->m_fixv3LogicPosition) +
                                Fix64::FromRaw(k));
        // The enemy nearest on the ground, for the check that heights decided.
        const BattleUnitObject* groundNearest = nullptr;
        std::int64_t groundBest = 0;
        for (const auto& u : world.team2().m_listUnits) {
            const std::int64_t dx = (u->m_fixv3LogicPosition.x - seer->m_fixv3LogicPosition.x).RawValue();
            const std::int64_t dz = (u->m_fixv3LogicPosition.z - seer->m_fixv3LogicPosition.z).RawValue();
            if (!groundNearest || dx * dx + dz * dz < groundBest) {
                groundNearest = u.get();
                groundBest = dx * dx + dz * dz;
            }
        }
        for (const Fix64 range : edges) {
            if (range < Fix64::Zero)
                continue;
            TargetObject scanned(nullptr, Fix64::Zero);
            ASSERT_NO_FATAL_FAILURE(
                ExpectVisionAsScanned(tm, *seer, range, edges, scanned, [&](const TargetObject& indexed, Fix64) {
                    answers.insert(indexed.m_target);
                    ++compared;
                }));
            if (range == Fix64(600000))
                groundNearestLost += scanned.m_target != groundNearest ? 1 : 0;
        }
    }
    tm.EndSpatialIndex();
    EXPECT_GT(compared, 1000);
    // None, e3 (level), e4 (raised), e2 (sunk); and every seer's nearest
    // enemy was another than the nearest on the ground.
    EXPECT_EQ(answers.size(), 4U);
    EXPECT_EQ(groundNearestLost, 3);
}

// The vision query's walk stops at the first row or column whose gap passes
// the best so far (or the range or guess): a lone enemy on the seer's row or
// column, a raw step either side of the near side of the cell one or two off
// (its distance then its axis gap), from seers at the low and high sides of
// a cell and inside it; each range and guess a raw step either side of that
// distance, compared with the plain scan. The grid is laid from the lowest
// unit less 8 units in 4-unit cells, so the anchor fixes its sides.
TEST(UnitGrid, NearestEnemyInVisionAtTheSidesOfTheNeighbouringCells)
{
    constexpr std::int64_t kCell = 4 * 4096;
    constexpr std::int64_t kCellLow = -20 * 4096 - 8 * 4096 + 7 * kCell; // the low side of cell (7, 7)
    std::int32_t compared = 0;
    std::int32_t found = 0;
    std::int32_t missed = 0;
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{3}, kCell / 2 + 3, kCell - 1})
        for (const auto& [dx, dz] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            for (const std::int64_t off : {std::int64_t{1}, std::int64_t{2}})
                for (const std::int64_t step : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}}) {
                    World world;
                    TroopManager& tm = *GameData::g_troopManager;
                    world.unit(world.team1(), FixVector3(Fix64(-20), Fix64::Zero, Fix64(-20)), NamedUnit("anchor"));
                    const std::int64_t seerAt = kCellLow + at;
                    BattleUnitObject& seer = world.unit(
                        world.team1(), FixVector3(Fix64::FromRaw(seerAt), Fix64::Zero, Fix64::FromRaw(seerAt)),
                        NamedUnit("seer"));
                    // The near side of the cell `off` cells away on the axis.
                    const std::int64_t side =
                        (dx + dz < 0 ? kCellLow - (off - 1) * kCell - 1 : kCellLow + off * kCell) + step;
                    const std::int64_t x = dx != 0 ? side : seerAt;
                    const std::int64_t z = dz != 0 ? side : seerAt;
                    const BattleUnitObject& target = world.unit(
                        world.team2(), FixVector3(Fix64::FromRaw(x), Fix64::Zero, Fix64::FromRaw(z)), NamedUnit("e"));
                    tm.BeginSpatialIndex();
                    const Fix64 d = FixVector3::Distance(seer.m_fixv3LogicPosition, target.m_fixv3LogicPosition);
                    std::vector<Fix64> edges{Fix64::FromRaw(-1), Fix64::Zero};
                    for (const std::int64_t k : {-3, -2, -1, 0, 1, 2, 3})
                        edges.push_back(d + Fix64::FromRaw(k));
                    for (const Fix64 range : edges) {
                        if (range < Fix64::Zero)
                            continue;
                        tm.m_bSpatialIndex = false;
                        const TargetObject scanned = tm.getNearestTargetInVision(seer, range);
                        tm.m_bSpatialIndex = true;
                        for (const Fix64 guess : edges) {
                            SCOPED_TRACE("seer at " + std::to_string(at) + " enemy " + std::to_string(x) + ", " +
                                         std::to_string(z) + " range " + std::to_string(range.RawValue()) + " guess " +
                                         std::to_string(guess.RawValue()));
                            seer.m_fixVisionGuess = guess;
                            const TargetObject indexed = tm.getNearestTargetInVision(seer, range);
                            ASSERT_EQ(indexed.m_target, scanned.m_target);
                            ASSERT_EQ(indexed.m_distance, scanned.m_distance);
                            ++compared;
                            found += indexed.m_target ? 1 : 0;
                            missed += indexed.m_target ? 0 : 1;
                        }
                    }
                    tm.EndSpatialIndex();
                }
    EXPECT_GT(compared, 5000);
    EXPECT_GT(found, compared / 2);
    EXPECT_GT(missed, 0);
}

// The skill-range queries refuse units, cells and rows on their ground
// offsets before the rim tests, against a threshold made of the reach and the
// widest unit: enemies of no width, half a unit and three units wide (and a
// building, whose rim does not depend on the direction) whose rims lie a raw
// step or two either side of the reach, along an axis and a diagonal, in
// mirror images (ties in other cells), above the ground, from casters on and
// off it, and one far away in the grid's overflow; each reach a raw step
// either side of a candidate's rim distance, one node or several (a unit
// listed twice, the caster itself first), compared with the plain scans.
TEST(UnitGrid, SkillRangeQueriesAtTheEdgesOfTheGroundTest)
{
    World world;
    TroopManager& tm = *GameData::g_troopManager;
    const FixVector3 centre(Fix64::FromRaw(-2345), Fix64::Zero, Fix64::FromRaw(6151));
    const Fix64 reach = Fix64(3);
    std::vector<BattleUnitObject*> casters{
        &world.unit(world.team1(), centre, NamedUnit("caster")),
        &world.unit(world.team1(), centre + FixVector3(Fix64::Zero, Fix64(2), Fix64::FromRaw(3)), NamedUnit("above"))};
    std::int32_t n = 0;
    const auto enemy = [&](Fix64 width, CardType type, std::int64_t dx, std::int64_t dy, std::int64_t dz) {
        UnitSetup s = NamedUnit("e" + std::to_string(n++));
        s.width = width;
        s.type = type;
        world.unit(world.team2(), centre + FixVector3(Fix64::FromRaw(dx), Fix64::FromRaw(dy), Fix64::FromRaw(dz)), s);
    };
    for (const Fix64 width : {Fix64::Zero, Fix64::ZeroPointFive, Fix64(3)})
        for (const std::int64_t k : {-2, -1, 0, 1, 2}) {
            const std::int64_t d = (reach + width).RawValue() + k;
            enemy(width, CardType::Soldier, d, 0, 0);
            enemy(width, CardType::Soldier, -d, 0, 0);
            enemy(width, CardType::Soldier, 0, 4096, d);
            enemy(width, CardType::Soldier, d * 2896 / 4096, 0, -(d * 2896 / 4096));
        }
    enemy(Fix64(2), CardType::Building, 5 * 4096 + 1, 0, 0);
    enemy(Fix64::ZeroPointFive, CardType::Soldier, 60000 * 4096, 0, 0);
    tm.BeginSpatialIndex();
    const TargetFilter foe{TargetType::Enemy, 0, 0};
    const TargetFilter all{TargetType::All, 0, 0};
    const TargetFilter self{TargetType::Self, 0, 0};
    const std::vector<std::vector<TargetFilter>> nodeLists{{foe}, {foe, all}, {all, foe}, {self, foe}};
    std::int32_t found = 0;
    std::int32_t missed = 0;
    std::size_t longest = 0;
    std::vector<TargetObject> listed;
    std::vector<TargetObject> plainList;
    for (BattleUnitObject* caster : casters) {
        std::vector<Fix64> reaches{Fix64::FromRaw(-1), Fix64::Zero, reach, Fix64(40)};
        for (const auto& u : world.team2().m_listUnits)
            for (const std::int64_t k : {-1, 0, 1})
                reaches.push_back(TargetObject::EdgeDistance(caster->m_fixv3LogicPosition, *u) + Fix64::FromRaw(k));
        for (const auto& nodes : nodeLists)
            for (const Fix64 r : reaches) {
                SCOPED_TRACE(caster->m_strUniqueId + " reach " + std::to_string(r.RawValue()) + " nodes " +
                             std::to_string(nodes.size()));
                const TargetObject indexed = tm.getNearestTargetInSkillRange(*caster, nodes, r);
                tm.getTargetInSkillRange(*caster, nodes, r, listed);
                tm.m_bSpatialIndex = false;
                const TargetObject scanned = tm.getNearestTargetInSkillRange(*caster, nodes, r);
                tm.getTargetInSkillRange(*caster, nodes, r, plainList);
                tm.m_bSpatialIndex = true;
                ASSERT_EQ(indexed.m_target, scanned.m_target);
                ASSERT_EQ(indexed.m_distance, scanned.m_distance);
                ASSERT_EQ(listed.size(), plainList.size());
                for (std::size_t i = 0; i < listed.size(); ++i) {
                    ASSERT_EQ(listed[i].m_target, plainList[i].m_target) << i;
                    ASSERT_EQ(listed[i].m_distance, plainList[i].m_distance) << i;
                }
                found += indexed.m_target && indexed.m_target != caster ? 1 : 0;
                missed += indexed.m_target ? 0 : 1;
                longest = std::max(longest, listed.size());
            }
    }
    tm.EndSpatialIndex();
    EXPECT_GT(found, 200);
    EXPECT_GT(missed, 0);
    EXPECT_GT(longest, 40U);
}

// The vision query's walk from the middle of a cell, where a limit of half
// a cell's side first reaches the neighbouring cells on both sides: seers a
// raw step either side of the middle of their cell on both axes, enemies
// toward all eight neighbouring cells from a raw step short of half a side
// to a few steps beyond it (which of them is nearest turning from world to
// world), and one in the seer's own cell by its far corner; each range and
// guess a raw step either side of a candidate's distance or of half a side,
// compared with the plain scan.
TEST(UnitGrid, NearestEnemyInVisionFromTheMiddleOfACell)
{
    constexpr std::int64_t kCell = 4 * 4096;
    constexpr std::int64_t kHalf = kCell / 2;
    constexpr std::int64_t kCellLow = -20 * 4096 - 8 * 4096 + 7 * kCell; // the low side of cell (7, 7)
    std::int32_t compared = 0;
    std::int32_t found = 0;
    std::set<std::string> answers;
    for (const std::int64_t at : {kHalf - 2, kHalf - 1, kHalf, kHalf + 1})
        for (const std::int64_t reachOut : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}})
            for (const std::int64_t turn : {std::int64_t{0}, std::int64_t{3}, std::int64_t{6}}) {
                World world;
                TroopManager& tm = *GameData::g_troopManager;
                world.unit(world.team1(), FixVector3(Fix64(-20), Fix64::Zero, Fix64(-20)), NamedUnit("anchor"));
                const std::int64_t seerX = kCellLow + at;
                const std::int64_t seerZ = kCellLow + kCell - 1 - at;
                BattleUnitObject& seer =
                    world.unit(world.team1(), FixVector3(Fix64::FromRaw(seerX), Fix64::Zero, Fix64::FromRaw(seerZ)),
                               NamedUnit("seer"));
                std::int32_t n = 0;
                // Half a side from the seer on an axis (less or more a raw step),
                // toward each neighbouring cell, and at the diagonals.
                for (const std::int64_t dx : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}})
                    for (const std::int64_t dz : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}}) {
                        if (dx == 0 && dz == 0)
                            continue;
                        const std::int64_t d = kHalf + reachOut + (n + turn) % 8 + (dx != 0 && dz != 0 ? 3 : 0);
                        world.unit(
                            world.team2(),
                            FixVector3(Fix64::FromRaw(seerX + dx * d), Fix64::Zero, Fix64::FromRaw(seerZ + dz * d)),
                            NamedUnit("e" + std::to_string(n++)));
                    }
                // One a little farther inside the seer's cell, by the far sides.
                world.unit(world.team2(),
                           FixVector3(Fix64::FromRaw(kCellLow + kCell - 1), Fix64::Zero, Fix64::FromRaw(kCellLow)),
                           NamedUnit("e" + std::to_string(n++)));
                tm.BeginSpatialIndex();
                std::vector<Fix64> edges{Fix64::FromRaw(-1), Fix64::Zero};
                for (const std::int64_t k : {-2, -1, 0, 1, 2})
                    edges.push_back(Fix64::FromRaw(kHalf + k));
                for (const auto& u : world.team2().m_listUnits)
                    for (const std::int64_t k : {-1, 0, 1})
                        edges.push_back(FixVector3::Distance(seer.m_fixv3LogicPosition, u->m_fixv3LogicPosition) +
                                        Fix64::FromRaw(k));
                for (const Fix64 range : edges) {
                    if (range < Fix64::Zero)
                        continue;
                    TargetObject scanned(nullptr, Fix64::Zero);
                    ASSERT_NO_FATAL_FAILURE(
                        ExpectVisionAsScanned(tm, seer, range, edges, scanned, [&](const TargetObject& indexed, Fix64) {
                            ++compared;
                            found += indexed.m_target ? 1 : 0;
                            if (indexed.m_target)
                                answers.insert(indexed.m_target->m_strUniqueId);
                        }));
                }
                tm.EndSpatialIndex();
            }
    EXPECT_GT(compared, 10000);
    EXPECT_GT(found, compared / 2);
    // The nearest turned: several of the neighbours' enemies were answers.
    EXPECT_GE(answers.size(), 3U);
}

// Six units along a slope, of the two teams in turn, named prefix0 to prefix5.
std::vector<BattleUnitObject*> SixUnitsOfTwoTeams(World& world, const std::string& prefix)
{
    std::vector<BattleUnitObject*> units;
    for (std::int32_t i = 0; i < 6; ++i) {
        Player& owner = i % 2 == 0 ? world.team1() : world.team2();
        units.push_back(
            &world.unit(owner, FixVector3(Fix64(3 * i), Fix64::Zero, Fix64(i)), NamedUnit(prefix + std::to_string(i))));
    }
    return units;
}

// The grid's own account of its units (UnitGrid::Holds), which the end of
// every world step checks when validation is on: each unit of every player
// once, where it stands, and every way an entry can go stale is noticed.
TEST(UnitGrid, HoldsEachUnitWhereItStandsAndNoticesEveryStaleEntry)
{
    World world;
    TroopManager& tm = *GameData::g_troopManager;
    const std::vector<BattleUnitObject*> units = SixUnitsOfTwoTeams(world, "g");
    std::vector<FixVector3> start;
    for (const BattleUnitObject* u : units)
        start.push_back(u->m_fixv3LogicPosition);
    EXPECT_TRUE(tm.SpatialIndexHoldsItsUnits()) << "outside a step there is no grid to check";

    const FixVector3 step(Fix64(5), Fix64::Zero, Fix64::Zero);
    const FixVector3 far(Fix64(50000), Fix64::Zero, Fix64::Zero);
    struct Case {
        const char* what;
        std::function<void(BattleUnitObject&)> change;
        bool holds;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](BattleUnitObject&) {}, true},
        {"moved to another cell through SetLogicPosition",
         [&](BattleUnitObject& u) { u.SetLogicPosition(u.m_fixv3LogicPosition + step, false); }, true},
        {"moved out of the grid's area through SetLogicPosition",
         [&](BattleUnitObject& u) { u.SetLogicPosition(far, false); }, true},
        {"moved to another cell behind the grid's back",
         [&](BattleUnitObject& u) { u.m_fixv3LogicPosition = u.m_fixv3LogicPosition + step; }, false},
        {"moved inside its cell behind the grid's back",
         [](BattleUnitObject& u) { u.m_fixv3LogicPosition.x = u.m_fixv3LogicPosition.x + Fix64::FromRaw(1); }, false},
        {"moved out of the grid's area behind its back", [&](BattleUnitObject& u) { u.m_fixv3LogicPosition = far; },
         false},
        {"filed under another team", [](BattleUnitObject& u) { u.m_nGridTeam = u.m_nGridTeam == 1 ? 2 : 1; }, false},
        {"pointing at another entry", [](BattleUnitObject& u) { u.m_nGridEntry = u.m_nGridEntry + 1; }, false},
        {"taken out of the grid while in its player's list", [&](BattleUnitObject& u) { tm.OnUnitLeft(u); }, false},
    };
    for (const Case& c : cases) {
        for (const std::size_t which : {std::size_t{0}, std::size_t{3}}) {
            SCOPED_TRACE(std::string(c.what) + ", unit " + std::to_string(which));
            tm.BeginSpatialIndex();
            ASSERT_TRUE(tm.SpatialIndexHoldsItsUnits());
            c.change(*units[which]);
            EXPECT_EQ(tm.SpatialIndexHoldsItsUnits(), c.holds);
            tm.EndSpatialIndex();
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i]->m_fixv3LogicPosition = start[i];
        }
    }
}

// The grid outlives the frame and follows the units into the next one: what
// moved between frames, when no move is followed, a unit that left its
// player's list (and the grid with it), one that changed sides, and one that
// walked out of the grid's area, which lays the grid afresh. After each, the
// grid holds every unit where it stands and answers as the plain scan.
TEST(UnitGrid, TheNextFramesGridFollowsWhatChangedBetweenFrames)
{
    World world;
    TroopManager& tm = *GameData::g_troopManager;
    const std::vector<BattleUnitObject*> units = SixUnitsOfTwoTeams(world, "f");
    std::shared_ptr<BattleUnitObject> left;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[]{
        {"nothing changed", [] {}},
        {"moved between frames",
         [&] {
             units[0]->SetLogicPosition(units[0]->m_fixv3LogicPosition + FixVector3(Fix64(5), Fix64::Zero, Fix64(1)),
                                        false);
         }},
        {"left its player's list",
         [&] {
             left = units[1]->m_player->TakeUnit(*units[1]);
             // At once, not at the next frame: the unit may be freed before it.
             EXPECT_EQ(left->m_nGridCell, UnitGrid::kNotIndexed);
         }},
        {"changed sides", [&] { units[2]->SetPlayer(&world.team2(), false, false); }},
        {"walked out of the grid's area",
         [&] { units[3]->SetLogicPosition(FixVector3(Fix64(300), Fix64::Zero, Fix64(-200)), false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        tm.BeginSpatialIndex();
        EXPECT_TRUE(tm.SpatialIndexHoldsItsUnits());
        for (BattleUnitObject* seer : {units[0], units[4], units[5]}) {
            tm.m_bSpatialIndex = false;
            const TargetObject scanned = tm.getNearestTargetInVision(*seer, Fix64(1000));
            tm.m_bSpatialIndex = true;
            const TargetObject indexed = tm.getNearestTargetInVision(*seer, Fix64(1000));
            EXPECT_EQ(indexed.m_target, scanned.m_target) << seer->m_strUniqueId;
            EXPECT_EQ(indexed.m_distance, scanned.m_distance) << seer->m_strUniqueId;
        }
        tm.EndSpatialIndex();
    }
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->m_nGridCell, UnitGrid::kNotIndexed);
}

// Units that move in their step: through SetLogicPosition, which the grid
// follows, or by writing their position, which it cannot see. `back` puts a
// jumper where it was before its step ends.
class Mover : public UnitSoldier {
public:
    void OnLogic(Fix64) override
    {
        const FixVector3 from = m_fixv3LogicPosition;
        const FixVector3 to = from + FixVector3(Fix64(9), Fix64::Zero, Fix64::Zero);
        if (m_jump)
            m_fixv3LogicPosition = to;
        else
            SetLogicPosition(to, false);
        m_held.push_back(GameData::g_troopManager->SpatialIndexHoldsItsUnits());
        if (m_jump && m_back)
            m_fixv3LogicPosition = from;
    }
    bool m_jump = false;
    bool m_back = true;
    std::vector<bool> m_held;
};

struct Movers {
    World world;
    Mover& walker =
        world.unit<Mover>(world.team1(), FixVector3(Fix64(-3), Fix64::Zero, Fix64::Zero), NamedUnit("walker"));
    Mover& jumper =
        world.unit<Mover>(world.team2(), FixVector3(Fix64(3), Fix64::Zero, Fix64::Zero), NamedUnit("jumper"));
    Movers() { jumper.m_jump = true; }
    void Frames(int n)
    {
        for (int f = 0; f < n; ++f)
            GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, nullptr);
    }
};

TEST(UnitGrid, AStepFollowsEveryMoveThroughSetLogicPositionAndNoWrittenOne)
{
    Movers movers;
    movers.Frames(4);
    ASSERT_FALSE(movers.walker.m_held.empty()) << "the units stepped";
    ASSERT_EQ(movers.jumper.m_held.size(), movers.walker.m_held.size());
    // The jumper steps after the walker, so the walker sees the grid before
    // the jump and the jumper after it.
    for (std::size_t f = 0; f < movers.walker.m_held.size(); ++f) {
        EXPECT_TRUE(movers.walker.m_held[f]) << "frame " << f;
        EXPECT_FALSE(movers.jumper.m_held[f]) << "frame " << f;
    }
}

TEST(UnitGridDeathTest, AWorldStepThatLeavesTheGridBehindAUnitStops)
{
    if (!CLIENT_VALIDATION)
        GTEST_SKIP() << "the end of a world step checks the grid only when validation is on";
    EXPECT_DEATH(
        {
            Movers movers;
            movers.jumper.m_back = false;
            movers.Frames(4);
        },
        "the unit grid lost track of a unit in the world step");
}

} // namespace
} // namespace MovingBattle

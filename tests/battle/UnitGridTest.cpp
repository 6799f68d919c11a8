// The unit grid of the team manager returns what the plain scans return,
// ties and order included: seeded battles of walking, fighting units run
// with the grid and without it frame by frame to the same state, and inside
// a world step every unit's nearest enemy in vision and nearest target in
// skill range, and every unit's list of targets in skill range, are the
// plain scans' answers, also after units change sides or move inside it.

#include "MovingBattle.h"

#include "battle/model/unit/UnitBase.h"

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

} // namespace
} // namespace MovingBattle

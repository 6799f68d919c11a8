#pragma once
// The world of the skill tests: a treasure team and two teams of one player
// each, units at chosen positions with chosen armours, races, widths and
// skills, a small unit and card table for the units that skills make, and
// the battle globals reset with a seeded random stream. Units are built on
// rows of their own so every distance and armour is exactly what the test
// says.

#include "SkillRowsSupport.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/model/unit/UnitSoldier.h"
#include "battle/view/SkillViews.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace LockStep {
// Raw values in failure messages.
inline void PrintTo(Fix64 f, std::ostream* os) { *os << f.ToString() << " (raw " << f.RawValue() << ")"; }
} // namespace LockStep

namespace SkillTest {

using namespace HotFix_Common;
using LockStep::Fix64;
using LockStep::FixVector3;
using nlohmann::json;

inline FixVector3 At(std::int32_t x, std::int32_t z) { return FixVector3(x, 0, z); }
inline FixVector3 AtRaw(std::int64_t x, std::int64_t z)
{
    return FixVector3(Fix64::FromRaw(x), Fix64::Zero, Fix64::FromRaw(z));
}

struct UnitSetup {
    std::string name = "u";
    std::int32_t id = 1;
    CardType type = CardType::Soldier;
    std::int32_t armor = 1; // LightArmor
    std::int32_t race = 1;
    Fix64 width; // 0: edge distances are centre distances
    Fix64 bodyWidth;
    std::int32_t hp = 100;
    Fix64 attackDistance = Fix64(5);
    Fix64 extraAttackDistance;
    std::vector<json> skills; // skill rows
    std::shared_ptr<const CardBase> card;
};

inline UnitSetup NamedUnit(std::string name, std::int32_t armor = 1, std::int32_t race = 1,
                           std::vector<json> skills = {})
{
    UnitSetup setup;
    setup.name = std::move(name);
    setup.armor = armor;
    setup.race = race;
    setup.skills = std::move(skills);
    return setup;
}

// A fighter of the scripted skill fights: half a unit wide, attacking within `reach`.
inline UnitSetup Fighter(const char* name, std::int32_t id, std::int32_t hp, Fix64 reach, std::vector<json> skills)
{
    UnitSetup s = NamedUnit(name);
    s.id = id;
    s.hp = hp;
    s.width = Fix64::ZeroPointFive;
    s.bodyWidth = Fix64::ZeroPointFive;
    s.attackDistance = reach;
    s.skills = std::move(skills);
    return s;
}

// The units that skills make, by id: 900 a soldier of card energy 2, 901 a
// soldier of energy 3, 902 a building, 903 a magic unit.
inline const char* kMadeUnitsTable = R"([
  [900, "imp", "imp", 1, 0, 75, 50, 0, 75, 0, [0, 0, 0, 0, 1], 1, 1, 0.909090909, 0, 0, 0, 0, 375, 0, 0, [], 0, 0, 0, []],
  [901, "orc", "orc", 1, 0, 75, 80, 0, 75, 0, [0, 0, 0, 0, 1], 2, 1, 0.909090909, 0, 0, 0, 0, 375, 0, 0, [], 0, 0, 0, []],
  [902, "wall", "wall", 2, 0, 0, 300, 0, 0, 0, [0, 0, 0, 0, 9], 1, 2, 0.909090909, 0, 0, 0, 0, 375, 0, 0, [], 0, 0, 0, []],
  [903, "rain", "rain", 3, 0, 0, 1, 0, 0, 0, [0, 0, 0, 0, 0], 1, 0, 0.909090909, 0, 0, 0, 0, 375, 0, 0, [], 0, 0, 0, []]
])";
inline const char* kCardTable = R"([
  [900, "imp", 1, 1, 1, 2, 1, "", "", 1, 24576, 0, [], "", ""],
  [901, "orc", 1, 1, 2, 3, 1, "", "", 1, 0, 0, [], "", ""],
  [902, "wall", 2, 1, 1, 4, 1, "", "", 1, 0, 0, [], "", ""],
  [903, "rain", 3, 1, 1, 2, 1, "", "", 1, 0, 0, [], "", ""]
])";

class World {
public:
    World()
    {
        ResetBattle(Packet::ROOM_3V3);
        GameData::g_nMaxEnergy = 99;
        LockStep::SRandom::seed(12345);
        EXPECT_FALSE(CardManager::Instance().InitAsync(kCardTable).has_value());
        EXPECT_FALSE(UnitManager::Instance().InitAsync(kMadeUnitsTable).has_value());
        for (std::int32_t team : {TroopManager::TreasureTroopId, 1, 2}) {
            Troop* t = GameData::g_troopManager->addTroop(std::make_unique<Troop>(team));
            players.push_back(t->addPlayer(std::make_unique<Player>(team == 0 ? 0 : 1000 + team, 0)));
        }
    }
    ~World()
    {
        GameData::g_bulletFactory->Clear();
        GameData::g_troopManager->Clear();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Player& treasure() { return *players[0]; }
    Player& team1() { return *players[1]; }
    Player& team2() { return *players[2]; }

    template <class Unit = UnitSoldier>
    Unit& unit(Player& owner, FixVector3 position, UnitSetup setup = {})
    {
        auto row = std::make_shared<UnitBase>();
        row->m_id = setup.id;
        row->m_unitType = setup.type;
        row->m_unitArmor = setup.armor;
        row->m_unitRace = setup.race;
        row->m_unitWidth = setup.width;
        row->m_unitBodyWidth = setup.bodyWidth;
        row->m_unitHp = setup.hp;
        row->m_unitAtkDistance = setup.attackDistance;
        row->m_unitExtraAtkDistance = setup.extraAttackDistance;
        row->m_unitVisionDistance = Fix64(20);
        row->m_cardBase = setup.card;
        for (const json& s : setup.skills)
            row->m_unitSkills.push_back(std::make_shared<const SkillBase>(s.dump()));
        auto u = std::make_shared<Unit>();
        u->m_strUniqueId = setup.name;
        u->m_unitBase = row;
        u->m_type = setup.type;
        u->m_unitCreateType = UnitCreateType::Card;
        u->m_fixv3LogicPosition = position;
        u->m_fixHp = Fix64(setup.hp);
        u->m_fixOrignalHp = Fix64(setup.hp);
        u->m_fixAttackDistance = setup.attackDistance;
        u->m_fixVisionDistance = Fix64(20);
        u->m_v3CurrentFaceDirection = FixVector3(1, 0, 0);
        u->InitSkills();
        Unit& ref = *u;
        owner.AddUnit(std::move(u));
        return ref;
    }

    // A node's targets as unit names, in order.
    static std::vector<std::string> Names(std::span<const TargetObject> targets)
    {
        std::vector<std::string> names;
        for (const TargetObject& t : targets)
            names.push_back(t.m_target ? t.m_target->m_strUniqueId : "none");
        return names;
    }
    static std::vector<std::string> Names(const Player& player)
    {
        std::vector<std::string> names;
        for (const auto& u : player.m_listUnits)
            names.push_back(u->m_strUniqueId);
        return names;
    }

    std::vector<Player*> players;
};

// One logic frame of the model without the lockstep loop, in the order the
// pinned skill fights were made with: the bullets, the last positions, the
// team manager's frame, the clock.
inline void StepModelFrame()
{
    GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
    GameData::g_troopManager->recordLastPos();
    GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, nullptr);
    GameData::g_fixGameLogicTime += GameData::g_fixFrameLen;
}

// A skill row with one node, for tests that need a single node.
inline json OneNodeSkill(std::int32_t skillId, std::initializer_list<std::pair<int, json>> node,
                         std::initializer_list<std::pair<int, json>> skill = {})
{
    return SkillRows::Skill(skillId, json::array({SkillRows::Node(node)}), skill);
}

} // namespace SkillTest

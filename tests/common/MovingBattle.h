#pragma once
// A seeded battle of units that walk and fight, shared by the determinism
// test, the equivalence test of the unit grid and the frame benchmark: two
// teams of soldiers, heroes and towers on a grid with seeded walls (40 x 40
// by default).
// Every unit (a Fighter) attacks when a skill may be released, else walks
// toward its locked target or across the map along grid paths; separation
// pushes them apart and hero hits knock back. Heavy hit points keep most of
// them alive for thousands of frames.

#include "PathfindingTestGrid.h"
#include "SkillTestWorld.h"

#include "battle/loop/BattleDigest.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/nav/Terrain.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MovingBattle {

using namespace SkillTest;
using HotFix_Common::BattleUnitObject;
using HotFix_Common::MoveResult;
using SkillRows::Cast;
using SkillRows::Effects;
using SkillRows::Node;

// A unit whose behaviour of a frame is the script's rule of battle.
class Fighter : public UnitSoldier {
public:
    void OnLogic(Fix64 dt) override
    {
        onEnterBattle(); // the soldier's own entry step starts its cool-downs
        if (!m_currentSkill && !Attack(true) && m_type != CardType::Building) {
            BattleUnitObject* t = m_lockedAttackUnit;
            if (t && !t->m_bKilled)
                static_cast<void>(MoveToTarget(t, Fix64::One, false));
            else
                static_cast<void>(MoveToPosition(m_goal, Fix64::ZeroPointFive, Fix64::One));
        }
        UpdateCurrentSkill(dt);
    }
    FixVector3 m_goal;
};

struct Lcg {
    std::uint64_t state;
    std::uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::int32_t below(std::int32_t n) { return static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(n)); }
};

// side x side cells of one unit around the origin (40 by default); seeded
// short walls, as many per area as on the 40 x 40 map, away from the two
// spawn strips at the ends (each side / 10 cells wide).
inline std::int32_t StripWidth(std::int32_t side) { return 4 * side / 40; }

inline std::vector<std::string> Rows(std::uint64_t seed, std::int32_t side = 40)
{
    const auto n = static_cast<std::size_t>(side);
    std::vector<std::string> rows(n, std::string(n, '.'));
    Lcg lcg{seed ^ 0xA11CEULL};
    const std::int32_t clear = StripWidth(side) + 4; // columns kept free at each end
    for (int w = 0; w < 14 * side * side / 1600; ++w) {
        const int x = clear + lcg.below(side - 2 * clear);
        const int y = 2 + lcg.below(side - 6);
        const bool across = lcg.below(2) == 0;
        for (int k = 0; k < 4; ++k)
            rows[static_cast<std::size_t>(across ? y : std::min(y + k, side - 1))]
                [static_cast<std::size_t>(across ? std::min(x + k, side - clear - 1) : x)] = '#';
    }
    return rows;
}

class Battle {
public:
    // `units` fighters of `hp` hit points, half a side each: about one in ten
    // a hero, one in fifteen a tower, the rest soldiers; positions and kinds
    // from `seed`; on a map of `side` x `side` cells. With `shooters` the
    // towers and the soldiers of card 901 shoot "arrow" bullets at 8 units a
    // second instead of striking at once. With `buffs` the skills name their
    // view controllers (the towers' and heroes' effect controllers, the
    // soldiers' plain one with a skin), every hero raises a friend-side halo
    // of reach 3 instead of its heavy strike and the soldiers of card 900
    // also poison their target (a buff of 2 s hurting every 0.5 s), both
    // shown as buff skins. (A unit releases its first two skills only.)
    Battle(std::int32_t units, std::uint64_t seed, std::int32_t hp = 4000, std::int32_t side = 40,
           bool shooters = false, bool buffs = false)
        : m_terrain(PathTest::makeTerrain(Rows(seed, side))), m_world(std::make_unique<World>())
    {
        m_facade.SetPathfinding(std::make_unique<Pathfinding>(*m_terrain));
        LockStep::SRandom::seed(static_cast<std::uint32_t>(seed));
        Lcg lcg{seed};
        const std::int32_t half = side / 2;
        const std::int32_t strip = StripWidth(side);
        for (std::int32_t i = 0; i < units; ++i) {
            const bool left = i % 2 == 0;
            const std::int32_t kind = lcg.below(30);
            UnitSetup s = NamedUnit("u" + std::to_string(i));
            s.hp = hp;
            s.bodyWidth = Fix64::FromRaw(1638 + lcg.below(1024)); // 0.4 to 0.65
            s.width = s.bodyWidth;
            s.attackDistance = Fix64(2);
            const bool tower = kind < 2;
            const bool hero = !tower && kind < 5;
            s.type = tower ? CardType::Building : hero ? CardType::Hero : CardType::Soldier;
            s.id = tower ? 902 : hero ? 3001 : 900 + lcg.below(2);
            const bool shoots = shooters && (tower || s.id == 901);
            s.skills = {Cast(
                600 + static_cast<std::int32_t>(s.type),
                json::array(
                    {shoots ? Node({{2, 0.3}, {3, 0}, {5, Effects({{1, -12}})}, {8, 600}, {9, R"({"skin": "arrow"})"}})
                            : Node({{2, 0.3}, {3, 0}, {5, Effects({{1, -12}})}})}),
                0.8, 1, tower ? 300 : 150)};
            if (hero)
                s.skills.push_back(Cast(
                    610, json::array({Node({{2, 0.2}, {3, 0}, {5, Effects({{1, -30}})}, {7, 300}})}), 0.6, 5, 150));
            if (buffs) {
                s.skills[0][4] = tower ? R"({"ctrl": "TitanAttackController"})"
                    : hero             ? R"({"ctrl": "SDTAttackController"})"
                                       : R"({"skin": "slash", "skin_delay": "0.1"})";
                if (hero) // the second skill, the one released first, raises the halo
                    s.skills[1] = Cast(620,
                                       json::array({Node({{0, 3},
                                                          {1, 1},
                                                          {4, R"({"buff": {"skin": ["banner"], "loop": true}})"},
                                                          {5, Effects({{3, 4}})},
                                                          {11, 225},
                                                          {22, 7}})}),
                                       0.5, 1, 600);
                if (s.id == 900)
                    s.skills.push_back(Cast(630,
                                            json::array({Node({{0, 2},
                                                               {4, R"({"buff": {"skin": ["poison"], "loop": true}})"},
                                                               {5, Effects({{1, -3}})},
                                                               {17, 1},
                                                               {18, 2.0},
                                                               {19, 0.5},
                                                               {22, 9}})}),
                                            1.0, 3, 150));
                if (hero || s.id == 900)
                    s.skills[1][4] = R"({"ctrl": "DemonSkillController"})";
            }
            // Spawn strips at the two ends; some units on one spot, for ties.
            const std::int32_t x = left ? 1 - half + lcg.below(strip) : half - 1 - strip + lcg.below(strip);
            const std::int32_t z = 2 - half + lcg.below(side - 4);
            const FixVector3 at = lcg.below(8) == 0
                ? FixVector3(left ? 3 - half : half - 3, 0, 0)
                : FixVector3(Fix64(x) + Fix64::ZeroPointFive, Fix64::Zero, Fix64(z) + Fix64::ZeroPointFive);
            Player& owner = left ? m_world->team1() : m_world->team2();
            Fighter& f = m_world->unit<Fighter>(owner, at, s);
            f.m_fixBaseMoveSpeed = Fix64(2) + Fix64::FromRaw(lcg.below(2048));
            f.m_fixVisionDistance = Fix64(6);
            f.m_goal = FixVector3(Fix64(left ? half - 4 : 4 - half) + Fix64::ZeroPointFive, Fix64::Zero,
                                  Fix64(2 - half + lcg.below(side - 4)) + Fix64::ZeroPointFive);
            if (tower)
                f.m_movable = false;
            if (lcg.below(25) == 0)
                f.setStatus(Status::Invisible, 1);
            f.m_unitCreateType = UnitCreateType::Card;
        }
    }

    // One logic frame as the loop runs it: last positions, bullets, the
    // world step, the clock.
    void Frame()
    {
        GameData::g_uGameLogicFrame = GameData::g_uGameLogicFrame + 1;
        GameData::g_troopManager->recordLastPos();
        GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
        GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, nullptr);
        GameData::g_fixGameLogicTime += GameData::g_fixFrameLen;
    }

    // The battle's digest (BattleDigest).
    [[nodiscard]] static std::uint64_t Hash() { return HotFix_Common::BattleDigest::Of(); }

    [[nodiscard]] std::int32_t Living() const
    {
        std::int32_t n = 0;
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits)
                    n += u->m_bKilled ? 0 : 1;
        return n;
    }

private:
    std::unique_ptr<HotFix_Common::Terrain> m_terrain;
    HotFix_Common::PathRequestManager m_facade;
    std::unique_ptr<World> m_world;
};

} // namespace MovingBattle

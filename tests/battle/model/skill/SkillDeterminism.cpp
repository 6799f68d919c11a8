// A scripted fight of skills: two teams of units with normal attacks and
// main skills (splash, a flat-attack buff, heals, bullets that make units at
// random targets, a scatter, a knock-back) run through the team manager's
// frame for 600 logic frames, each unit casting the first skill it may
// release. The battle's digest afterwards (BattleDigest) must equal the
// pinned constant with every compiler and build type; checkpoints every 100
// frames name the first stretch that diverged.

#include "PinnedState.h"
#include "ScriptedFighters.h"
#include "SkillTestWorld.h"

#include "battle/loop/BattleDigest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Cast;
using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

struct Result {
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
};

Result RunFight()
{
    World world;
    LockStep::SRandom::seed(20240512u);
    // Team 1: a swordsman (splash, and a flat-attack buff on itself), a
    // healer, an archer whose bullets make imps at random targets.
    world.unit(
        world.team1(), At(-6, 0),
        Fighter("sword", 11, 120, Fix64(3),
                {Cast(201, json::array({Node({{2, 0.3}, {3, 0}, {5, Effects({{1, -20}})}, {7, 250}, {12, 112}})}), 0.8,
                      1, 225),
                 Cast(202, json::array({Node({{0, 2}, {1, 3}, {17, 2}, {18, 3.0}, {22, 5}, {27, Effects({{3, 4}})}})}),
                      0.5, 4, 225)}));
    world.unit(
        world.team1(), At(-8, 2),
        Fighter("healer", 12, 80, Fix64(3),
                {Cast(203, json::array({Node({{1, 1}, {2, 0.2}, {3, 0}, {5, Effects({{1, 8}})}})}), 1.0, 2, 450)}));
    world.unit(
        world.team1(), At(-9, -2),
        Fighter("archer", 13, 70, Fix64(3),
                {Cast(121,
                      json::array({Node(
                          {{5, Effects({{1, -7}})}, {6, json::array({json::array({1, 900, 2})})}, {8, 450}, {10, 4}})}),
                      1.2, 3, 600)}));
    // Team 2: a brute (damage with a scatter), a shaman (a percentage hurt
    // on a circle, and a heal of itself), a spearman (a line).
    world.unit(
        world.team2(), At(6, 0),
        Fighter(
            "brute", 21, 150, Fix64(3),
            {Cast(204, json::array({Node({{2, 0.4}, {3, json::array({0, 0.2})}, {5, Effects({{1, -15}, {27, 3}})}})}),
                  1.0, 2, 225)}));
    world.unit(
        world.team2(), At(8, 1),
        Fighter(
            "shaman", 22, 90, Fix64(3),
            {Cast(205, json::array({Node({{2, 0.5}, {3, 0}, {5, Effects({{37, -10}, {15, 5}})}, {10, 4}, {11, 375}})}),
                  1.5, 3, 375)}));
    world.unit(
        world.team2(), At(7, -2),
        Fighter(
            "spear", 23, 110, Fix64(3),
            {Cast(206, json::array({Node({{2, 0.3}, {3, 0}, {5, Effects({{1, -6}})}, {10, 2}, {11, 450}, {12, 75}})}),
                  0.9, 1, 450)}));

    Result result;
    for (int frame = 1; frame <= 600; ++frame) {
        GameData::g_uGameLogicFrame = frame;
        TestCommon::StepScriptedFighters(Fix64(2), TestCommon::FighterStep::Assign);
        StepModelFrame();
        if (frame % 100 == 0)
            result.checkpoints.push_back(BattleDigest::Of());
    }
    result.hash = BattleDigest::Of();
    if (std::getenv("SKILL_FIGHT_DUMP"))
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits)
                    std::printf("%d %s hp %s pos %s,%s killed %d buffs %zu effects %zu\n", troop->m_troopId,
                                u->m_strUniqueId.c_str(), u->m_fixHp.ToString().c_str(),
                                u->m_fixv3LogicPosition.x.ToString().c_str(),
                                u->m_fixv3LogicPosition.z.ToString().c_str(), u->m_bKilled ? 1 : 0,
                                u->m_listBuff.size(), u->m_dicEffects.size());
    return result;
}

constexpr std::uint64_t kPinnedHash = 0x1d6e569160c7baedULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{0xc562cdb19a451419ULL, 0xade6514c065ec4a2ULL,
                                                    0x275b7d52271df487ULL, 0xdd04ceba74209786ULL,
                                                    0x69fe52900effff12ULL, 0x1d6e569160c7baedULL};

TEST(SkillDeterminism, TheScriptedFightEndsInThePinnedState)
{
    const Result r = RunFight();
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 100);
}

TEST(SkillDeterminism, TwoRunsAgree)
{
    const Result a = RunFight();
    const Result b = RunFight();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

} // namespace
} // namespace SkillTest

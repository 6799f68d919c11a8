// A seeded battle of units made from the unit table: two teams of soldiers,
// made by the factory with entry delays and card-level effects, fight with
// their skills (damage, an attack-speed buff, a stun, a debuff removal) for
// 500 logic frames; some die at their death checks, two change sides
// mid-fight. The battle's digest afterwards (BattleDigest) must equal the
// pinned constant with every compiler and build type; checkpoints every 100
// frames name the first stretch that diverged.

#include "PinnedState.h"
#include "SkillTestWorld.h"

#include "battle/loop/BattleDigest.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/LevelEffect_Unit.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitFactory.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Cast;
using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

// A soldier row: reach 225, vision 900, the given hit points, attributes and skills.
json SoldierRow(std::int32_t id, std::int32_t hp, json attributes, std::vector<json> skills)
{
    json list = json::array();
    for (json& s : skills)
        list.push_back(std::move(s));
    return json::array({id,
                        "s" + std::to_string(id),
                        "s",
                        1,
                        "",
                        225,
                        hp,
                        1,
                        75,
                        0,
                        json::array({0, 50, 37.5, 37.5, 5}),
                        1,
                        1,
                        1,
                        0,
                        0,
                        0,
                        0,
                        900,
                        0,
                        0,
                        std::move(attributes),
                        0,
                        0,
                        0,
                        std::move(list)});
}

std::string UnitTable()
{
    // The world's own rows (the units its players may make), then the fighters.
    json table = json::parse(kMadeUnitsTable);
    // A swordsman: a hit, and a buff of +60 % attack speed on itself.
    table.push_back(SoldierRow(
        801, 140, json::array(),
        {Cast(501, json::array({Node({{2, 0.3}, {3, 0}, {5, Effects({{1, -18}})}})}), 0.8, 1, 225),
         Cast(502, json::array({Node({{0, 2}, {1, 3}, {17, 2}, {18, 3.0}, {22, 5}, {27, Effects({{10, 60}})}})}), 0.5,
              4, 225)}));
    // A stunner: a hit that stuns for a while through a buff-held status, and
    // lowers the attack of its target.
    table.push_back(SoldierRow(
        802, 110, json::array(),
        {Cast(503, json::array({Node({{2, 0.2}, {3, 0}, {5, Effects({{1, -9}, {3, -4}, {99, 3}})}})}), 1.0, 2, 225)}));
    // A cleric: a heal of friends that removes their debuffs.
    table.push_back(SoldierRow(
        803, 90, json::array({json::array({7, 2})}),
        {Cast(504, json::array({Node({{1, 1}, {2, 0.2}, {3, 0}, {5, Effects({{1, 6}, {44, 1}})}})}), 1.2, 2, 600)}));
    // A brute: a heavy hit with a percentage of the target's hit points.
    table.push_back(SoldierRow(
        804, 170, json::array(),
        {Cast(505, json::array({Node({{2, 0.4}, {3, json::array({0, 0.2})}, {5, Effects({{1, -12}, {37, -5}})}})}), 1.0,
              2, 225)}));
    return table.dump();
}

struct Result {
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
    int deaths = 0;
    int sideChanges = 0;
};

Result RunBattle()
{
    World world;
    LockStep::SRandom::seed(20260101u);
    EXPECT_EQ(UnitManager::Instance().InitAsync(UnitTable()), std::nullopt);
    auto level = std::make_shared<CardLevelEffect>();
    level->m_effectSelf = {LevelEffect_Unit{2, Fix64(20)}, LevelEffect_Unit{3, Fix64(2)}};
    const auto make = [&](Player& owner, std::int32_t id, FixVector3 at, std::int32_t delay, bool levelled) {
        UnitCreateParams ucp(id, CardType::Soldier);
        ucp.position = at;
        ucp.DelayInBattle = delay;
        ucp.UnitCreateType = UnitCreateType::Card;
        auto unit = UnitFactory::make(ucp, &owner, levelled ? level : nullptr, nullptr);
        unit->m_strUniqueId = std::to_string(id) + "@" + std::to_string(owner.m_nPlayerId);
        owner.AddUnit(unit);
        return unit.get();
    };
    make(world.team1(), 801, At(-5, 0), 0, true);
    make(world.team1(), 802, At(-6, 2), 6, false);
    make(world.team1(), 803, At(-8, -1), 12, false);
    BattleUnitObject* turncoat = make(world.team1(), 804, At(-5, -3), 3, false);
    make(world.team2(), 804, At(5, 0), 0, true);
    BattleUnitObject* defector = make(world.team2(), 801, At(6, -2), 9, false);
    make(world.team2(), 802, At(7, 2), 0, false);
    make(world.team2(), 803, At(8, 0), 15, true);

    Result result;
    for (int frame = 1; frame <= 500; ++frame) {
        GameData::g_uGameLogicFrame = frame;
        // Two units change sides mid-fight, while alive.
        if (frame == 150 && !defector->m_bKilled) {
            defector->SetPlayer(&world.team1(), false, false);
            ++result.sideChanges;
        }
        if (frame == 260 && !turncoat->m_bKilled) {
            turncoat->SetPlayer(&world.team2(), false, false);
            ++result.sideChanges;
        }
        // The script's rule of battle: a living unit in battle, not stunned and
        // without a running skill, casts the first skill it may release, else
        // walks toward the nearest enemy in vision or across the map.
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (std::size_t i = 0; i < player->m_listUnits.size(); ++i) {
                    BattleUnitObject& u = *player->m_listUnits[i];
                    if (u.m_bKilled || !u.m_bIsInBattle || u.m_currentSkill || u.checkStatus(Status::MoveDisabled))
                        continue;
                    bool cast = false;
                    for (const auto& skill : u.m_listSkills)
                        if (u.checkSkillCanRelease(*skill)) {
                            u.doSkill(*skill, nullptr, nullptr);
                            cast = true;
                            break;
                        }
                    const BattleUnitObject* aim = u.m_toNearstInVision.m_target;
                    if (!cast &&
                        (!aim || FixVector3::Distance(aim->m_fixv3LogicPosition, u.m_fixv3LogicPosition) > Fix64(2))) {
                        const FixVector3 dir = aim
                            ? (aim->m_fixv3LogicPosition - u.m_fixv3LogicPosition).GetNormalized()
                            : FixVector3(troop->m_troopId == 1 ? 1 : -1, 0, 0);
                        u.SetLogicPosition(u.m_fixv3LogicPosition + dir * GameData::g_fixFrameLen, false);
                    }
                }
        // The stun of effect 99 wears off after a second and a half.
        if (frame % 22 == 0)
            for (const auto& troop : GameData::g_troopManager->m_listTroops)
                for (const auto& player : troop->m_listPlayer)
                    for (const auto& u : player->m_listUnits)
                        if (u->checkStatus(Status::MoveDisabled))
                            u->setStatus(Status::MoveDisabled, -1);
        std::size_t before = 0;
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits)
                    before += u->m_bKilled ? 0 : 1;
        StepModelFrame();
        std::size_t after = 0;
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits)
                    after += u->m_bKilled ? 0 : 1;
        result.deaths += static_cast<int>(before - after);
        if (frame % 100 == 0)
            result.checkpoints.push_back(BattleDigest::Of());
    }
    result.hash = BattleDigest::Of();
    return result;
}

constexpr std::uint64_t kPinnedHash = 0x3692262c52afbca3ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{0x92337775260cdea1ULL, 0xc1e6d401f1abc7d0ULL, 0x140ce150f71ce6b6ULL,
                                                    0xdd20299cd1835ba9ULL, 0x3692262c52afbca3ULL};

TEST(UnitDeterminism, TheSeededBattleEndsInThePinnedState)
{
    const Result r = RunBattle();
    EXPECT_GT(r.deaths, 0) << "units die in the fight";
    EXPECT_EQ(r.sideChanges, 2);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 100);
}

TEST(UnitDeterminism, TwoRunsAgree)
{
    const Result a = RunBattle();
    const Result b = RunBattle();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

} // namespace
} // namespace SkillTest

/*
 * Drives the battle from OnLogic, on state that OnBattleInited must have built first: the troop 2
 * player that owns the round units, the crystal and the treasure slots. A logic frame spawns the
 * rounds that are due, refills treasure slots and then tests for an end, with the crystal's fall
 * ahead of a cleared stage. m_Crystal1 ties the parts together: targeting falls back on it or
 * searches round it, its death ends the battle, and GetResult reads it to name the winning troop.
 */
#include "battle/modes/maps/MapMultipleTD.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/core/MapRespawnBoss.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/PlayerFactory.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/ModeResults.h"
#include "battle/net/UDPManager.h"

#include "lockstep/SRandom.h"
#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

#include <stdexcept>

namespace HotFix_Common {

namespace {

// Gives 0 for a player without a troop. That matches neither 1 nor 2, so tests against 1 treat
// such a player as no defender.
std::int32_t TroopOf(const Player& p) { return p.m_troop ? p.m_troop->m_troopId : 0; }

struct Rect {
    std::int32_t x1, x2, z1, z2;
};

// Maps a base number to one quarter of a 200 by 200 square centred on the origin. Base 2, for
// example, covers x from -100 to 0 and z from 0 to 100. Another number gives a rectangle of zero
// size, which leaves GetEnemyUnit with little but its crystal search.
Rect QuarterOf(std::int32_t base)
{
    switch (base) {
    case 1:
        return {-100, 0, -100, 0};
    case 2:
        return {-100, 0, 0, 100};
    case 3:
        return {0, 100, 0, 100};
    case 4:
        return {0, 100, -100, 0};
    default:
        return {0, 0, 0, 0};
    }
}

} // namespace

MapMultipleTD::MapMultipleTD(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    const std::string s = std::to_string(info.MapSkin);
    m_strMapPath = "MapLevel" + s;
    m_strAbName = ABManager::BattleMap;
    m_strAStarPath = "AStarMap" + s;
    m_strPositionPath = "Positions" + s;
    m_strDataPath = "Level/Map" + s + "/map" + s + ".bytes";
    m_TdBase = info.TdBase;
    for (std::size_t i = 0; i < m_TdBase.size(); ++i)
        CheckWaveUnits(m_TdBase[i].m_listRespawn, "the rounds of tower-defence base " + std::to_string(i));
    m_crystalId = kCrystalId;
    m_bCanDrawCard = true;
    m_bForceGetEnemy = true;
    m_bShowSoldierAmount = true;
    m_bShowDrawCard = true;
    m_nPlayerUnitAmountMax = 5;
}

AIStateBuilderLists MapMultipleTD::CreateAIStateManager(const PlayerAI& ai)
{
    if (TroopOf(ai) == 1)
        return {{AIStateKind::MoveToTreasure_Box}, {}};
    return {};
}

void MapMultipleTD::OnBattleInited()
{
    MapObject::OnBattleInited();
    TroopManager& tm = *GameData::g_troopManager;
    Troop* attackers = tm.getTroop(2);
    if (!attackers)
        attackers = tm.addTroop(std::make_unique<Troop>(2));
    m_tdPlayer = PlayerFactory::create(nullptr, *attackers, 0, &Net());
    if (!m_TdBase.empty()) {
        m_nStageIndex = 0;
        m_nStageTotal = m_TdBase.front().MaxStage;
    }
    Troop* defenders = tm.getTroop(1);
    if (!defenders)
        defenders = tm.addTroop(std::make_unique<Troop>(1));
    Player* owner = PlayerFactory::create(nullptr, *defenders, 0, &Net());
    UnitCreateParams crystal(m_crystalId, CardType::Crystal);
    crystal.position = LockStep::FixVector3::Zero;
    // m_Crystal1 stays empty when nothing is made, so later code must allow for a null crystal.
    const auto made = owner->createUnit(crystal, 1, nullptr, nullptr, 0);
    if (!made.empty())
        m_Crystal1 = made.front();
    else
        EngineTools::LogError("MapMultipleTD: the crystal (unit " + std::to_string(m_crystalId) + ") was not made");
    for (const auto& p : defenders->m_listPlayer)
        if (p->m_bAiOpen)
            if (auto* ai = dynamic_cast<PlayerAI*>(p.get()))
                ai->ProtectTarget(m_Crystal1.get());
    m_listTreasure.clear();
    // The zero position is a placeholder; CreateRandomEnergyTreasure draws the real point at each
    // spawn.
    for (std::int32_t i = 0; i < kEnergyTreasureSlots; ++i)
        m_listTreasure.push_back(
            std::make_shared<MapTreasure>(kEnergyTreasureId, LockStep::FixVector3::Zero, kEnergyTreasureInterval));
}

void MapMultipleTD::OnLogic()
{
    const LockStep::Fix64 now = GameData::g_fixGameLogicTime;
    for (std::size_t i = 0; i < m_TdBase.size(); ++i) {
        MapTdBase& base = m_TdBase[i];
        if (now < base.NextTime())
            continue;
        const MapRespawnList* round = base.Respawn();
        if (!round || !m_tdPlayer)
            continue;
        for (std::size_t j = 0; j < round->List.size(); ++j) {
            const MapRespawnUnit& u = round->List[j];
            UnitCreateParams ucp(u.UnitId, CardType::Soldier);
            // m_tdPlayer is in troop 2, so this yields the base's tower marker. The index j is
            // ignored there, so the units of one round start from the same marker.
            ucp.position = GetHeroRespawnPosition(base.Position(), TroopOf(*m_tdPlayer), static_cast<std::int32_t>(j));
            ucp.moveToEmenyHero = true;
            ucp.UnitCreateType = UnitCreateType::Map;
            // Stays null for level 0 or an unknown card, and the unit is then created without a
            // level effect.
            std::shared_ptr<const CardLevel> level;
            if (u.Level > 0)
                if (const auto card = CardManager::Instance().getCardById(u.UnitId))
                    level = card->getLevelEffect(u.Level);
            (void)m_tdPlayer->createUnit(ucp, 1, level ? level->m_levelEffect : nullptr, level, 0);
        }
        for (const MapRespawnBoss& boss : round->Bosses) {
            MapRespawnBoss atBase = boss;
            atBase.playerPacket.set_base(base.Position());
            (void)CreateAiPlayer(atBase);
        }
        m_nStageIndex = base.StageIndex;
        // Only the first base moves the energy range, so extra bases do not speed it up. With 4096
        // raw units to 1, 3072 is 0.75: index 1 lifts the maximum from 5 to 5.75, index 2 lifts
        // the minimum from 1 to 1.75.
        if (i == 0) {
            if (base.StageIndex % 2 == 1)
                m_nRandomEnergyMax = m_nRandomEnergyMax + LockStep::Fix64::FromRaw(3072);
            else
                m_nRandomEnergyMin = m_nRandomEnergyMin + LockStep::Fix64::FromRaw(3072);
        }
    }
    for (const auto& slot : m_listTreasure) {
        // The test is strict, so a slot waits until the time is past NextRespawn, while a base's
        // round is due at NextTime itself.
        if (Alive(slot->Unit().get()) || !(now > slot->NextRespawn()))
            continue;
        slot->Unit(CreateRandomEnergyTreasure(slot->UnitId()));
        slot->OrderPlayer = nullptr;
    }
    // A fallen crystal loses the battle. A crystal-kind unit ends it by its
    // own death rule; this covers a crystal row of another kind.
    if (m_Crystal1 && m_Crystal1->bKilled() && !HasEnded())
        GameToEnd(-1, false, nullptr);
    else if (IsStageClear())
        GameToEnd(1, false, nullptr);
    else
        CheckGameVictory();
    ShowAdventureMapDialogue();
}

std::shared_ptr<UnitTreasure> MapMultipleTD::CreateRandomEnergyTreasure(std::int32_t unitId)
{
    // The three draws come before the player check, so the random sequence advances by the same
    // amount whether or not a treasure can be made. Moving them below it would shift later draws.
    const LockStep::Fix64 x = LockStep::SRandom::Range(m_x1, m_x2);
    const LockStep::Fix64 z = LockStep::SRandom::Range(m_z1, m_z2);
    const std::int32_t energy = LockStep::SRandom::Range(static_cast<std::int32_t>(m_nRandomEnergyMin),
                                                         static_cast<std::int32_t>(m_nRandomEnergyMax));
    if (!m_player)
        return nullptr;
    UnitCreateParams ucp(unitId, CardType::None);
    ucp.position = {x, LockStep::Fix64::Zero, z};
    ucp.TreasureOpenAddEnergy = energy;
    const auto made = m_player->createUnit(ucp, 1, nullptr, nullptr, 0);
    return made.empty() ? nullptr : std::dynamic_pointer_cast<UnitTreasure>(made.front());
}

bool MapMultipleTD::IsStageClear() const
{
    for (const MapTdBase& base : m_TdBase)
        if (!base.IsClear())
            return false;
    return m_tdPlayer && m_tdPlayer->m_troop && m_tdPlayer->m_troop->IsUnitAllDie();
}

std::string MapMultipleTD::GetStageText() const
{
    return std::to_string(m_nStageIndex) + "/" + std::to_string(m_nStageTotal);
}

Player* MapMultipleTD::CreateAiPlayer(const MapRespawnBoss& boss)
{
    TroopManager& tm = *GameData::g_troopManager;
    Troop* attackers = tm.getTroop(2);
    if (!attackers)
        attackers = tm.addTroop(std::make_unique<Troop>(2));
    try {
        return PlayerFactory::create(&boss.playerPacket, *attackers, 0, &Net());
    } catch (const std::runtime_error& e) {
        EngineTools::LogError(std::string("MapMultipleTD: boss not made: ") + e.what());
        return nullptr;
    }
}

void MapMultipleTD::OnHeroDie(UnitHero& hero)
{
    Player* owner = hero.m_player;
    if (!owner)
        return;
    // Tested before the troop, since the local player's death must end the battle and not lead to
    // a respawn.
    if (owner->m_nPlayerId == Net().PlayerId()) {
        GameToEnd(0, false, nullptr);
        return;
    }
    if (TroopOf(*owner) == 1)
        owner->ToRespawn();
}

LockStep::FixVector3 MapMultipleTD::GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                           std::int32_t /*index*/)
{
    return troopId == 1 ? getBasePosition(baseId) : getTowerPosition(baseId);
}

MapObject::PickCheckResult MapMultipleTD::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    // A free treasure skips the unit limit as well. For a paid one energy is tested first, so a
    // player short of both gets NO_Energy.
    if (treasure.UseEnergy() <= 0)
        return PickCheckResult::OK;
    if (player.Energy() < treasure.UseEnergy())
        return PickCheckResult::NO_Energy;
    return player.getUnitAmount() < m_nPlayerUnitAmountMax ? PickCheckResult::OK : PickCheckResult::NO_Unit;
}

bool MapMultipleTD::CanPlaceCard(const Player& player, const CardBase& card)
{
    if (card.m_cardType == CardType::Building || card.m_cardType == CardType::Magic)
        return true;
    return player.getUnitAmount() < m_nPlayerUnitAmountMax;
}

// A defender looks first in its own base's quarter, then for a target within 6 of the crystal,
// measured from the crystal and not from the unit; it may find none. An attacker takes the nearest
// target from its own position and otherwise gets the crystal, so it still has a goal when no
// other target is found.
BattleUnitObject* MapMultipleTD::GetEnemyUnit(BattleUnitObject& unit)
{
    TroopManager& tm = *GameData::g_troopManager;
    Player* owner = unit.m_player;
    if (owner && TroopOf(*owner) == 1) {
        const Rect r = QuarterOf(owner->m_nBase);
        try {
            if (BattleUnitObject* found = tm.getTargetInRectRange(unit, r.x1, r.x2, r.z1, r.z2).m_target)
                return found;
        } catch (const std::runtime_error&) {
            // A unit without a normal attack finds nothing in its quarter.
        }
        if (!m_Crystal1)
            return nullptr;
        return tm.getNearestTargetInVision(*m_Crystal1, m_centerRadius).m_target;
    }
    if (!owner || !owner->m_troop)
        return m_Crystal1.get();
    BattleUnitObject* found = tm.getNearestTarget(*owner->m_troop, unit.m_fixv3LogicPosition, {}).m_target;
    return found ? found : m_Crystal1.get();
}

// With -1 the score follows the crystal alone: troop 2 gets 1 if it has fallen, otherwise troop 1
// does. Another value replaces the local player's score only, so value 0 gives that player 0 while
// a team-mate still gets 1 if the crystal stands.
std::vector<MapObject::PlayerScorePacket> MapMultipleTD::GetResult(std::int32_t value)
{
    const std::int32_t winner = m_Crystal1 && m_Crystal1->bKilled() ? 2 : 1;
    const std::int32_t local = Net().PlayerId();
    return ModeResults::CrystalResult(
        [&](const Player& p, const Troop& troop) {
            return value != -1 && p.m_nPlayerId == local ? value : (troop.m_troopId == winner ? 1 : 0);
        },
        m_nStageIndex);
}

} // namespace HotFix_Common

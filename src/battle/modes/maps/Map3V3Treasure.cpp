/*
 * Keeps a fixed set of treasure slots filled on a map where the heroes lost decide the result.
 * OnBattleInit turns scene markers into slots, each tied to one zone of a three-by-three grid.
 * OnBattleInited adds the treasure team, whose player OnLogic then uses to make a unit for every
 * empty slot that is due. A pick-up sets the slot's next respawn time, which closes the loop
 * between OnPickTreasure and OnLogic.
 */
#include "battle/modes/maps/Map3V3Treasure.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/maps/Map2V2.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"
#include "battle/modes/maps/ModeResults.h"
#include "battle/net/UDPManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/assets/ABManager.h"

#include <algorithm>
#include <string>

namespace HotFix_Common {

namespace {} // namespace

Map3V3Treasure::Map3V3Treasure(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strMapPath = "MapLevel10";
    m_strAbName = ABManager::BattleMap3V3;
    m_strPositionPath = "Positions10";
    m_strAStarPath = "AStarMap10";
    m_strDataPath = "Level/Map10/map10.bytes";
    m_bShowSoldierAmount = true;
    m_bShowDrawCard = false;
    m_nPlayerUnitAmountMax = 5;
    m_bCanDrawCard = false;
    GameData::g_bPosisionEnabled = false;
}

void Map3V3Treasure::OnBattleInit()
{
    const Engine::Transform* list = ModeMarkers::Find(sceneObject, "TreasureList");
    if (!list)
        return;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        const Engine::Transform* child = list->child(i);
        const auto* options = child->gameObject().getComponent<TreasureOptions>();
        if (!options)
            continue;
        // The marker's coordinates carry zone numbers rather than a place in the world; OnLogic
        // draws the real cell from that zone.
        const LockStep::FixVector3 at = ModeMarkers::Position(*child);
        // Zone numbers: x gives the column, z the row, each 1 to 3 (truncated
        // toward zero, as Fix64 converts to int).
        const auto col = static_cast<std::int32_t>(at.x);
        const auto row = static_cast<std::int32_t>(at.z);
        const std::string marker = "treasure marker " + std::to_string(i) + " (" + child->gameObject().name() + ")";
        // Truncation makes 3.9 zone 3 and 0.9 zone 0, so the first is accepted and the second
        // reported. The unit row is looked up only when the zone is valid, so a marker reports one
        // error at most.
        if (col < 1 || col > 3 || row < 1 || row > 3)
            AddLoadError("TreasureList: " + marker + " names zone column " + std::to_string(col) + ", row " +
                         std::to_string(row) + "; both must be 1 to 3");
        else if (!UnitManager::Instance().getUnitBaseById(options->UnitId))
            AddLoadError("TreasureList: " + marker + " makes unit " + std::to_string(options->UnitId) +
                         ", which has no row in the unit table");
        // The constructor takes the row before the column, while GetRandomWalkablePositionInZone
        // is given the column first; swapping either pair would mirror the zones.
        m_listTreasure.push_back(
            std::make_shared<MapTreasureInZone>(options->UnitId, at, options->RespawnInterval, row, col));
    }
}

// A slot is refilled when its unit is not alive, its time has passed and the treasure player
// exists. The surrender check does not return, so the slots are still handled on that frame.
void Map3V3Treasure::OnLogic()
{
    const std::int32_t local = Net().PlayerId();
    for (const Troop* troop : GameData::g_troopManager->listTroops()) {
        if (troop->m_troopId == TroopManager::TreasureTroopId)
            continue;
        for (const auto& p : troop->m_listPlayer)
            if (p->m_nPlayerId == local && p->m_bSurrender) {
                GameToExit();
                break;
            }
    }
    for (const auto& slot : m_listTreasure) {
        if (Alive(slot->Unit().get()) || !(GameData::g_fixGameLogicTime > slot->NextRespawn()) || !m_player)
            continue;
        const auto* zone = dynamic_cast<const MapTreasureInZone*>(slot.get());
        UnitCreateParams ucp(slot->UnitId(), CardType::None);
        // A new cell is drawn for each respawn, so a treasure can reappear elsewhere in its zone.
        // A slot of another type uses its stored position.
        ucp.position = zone ? GetRandomWalkablePositionInZone(zone->Col(), zone->Row()) : slot->RespawnPosition();
        const auto made = m_player->createUnit(ucp, 1, nullptr, nullptr, 0);
        // If nothing was made, the slot keeps its old unit and time, and the next frame tries
        // again.
        if (!made.empty())
            slot->Unit(std::dynamic_pointer_cast<UnitTreasure>(made.front()));
        // Drops the claim on the previous treasure, so that the new one starts unclaimed.
        slot->OrderPlayer = nullptr;
    }
}

AIStateBuilderLists Map3V3Treasure::CreateAIStateManager(const PlayerAI& /*ai*/)
{
    using K = AIStateKind;
    return {{K::MoveToTreasure_BoxAT3v3Treasure, K::Avoid_Magic, K::Avoid_Building, K::Avoid_Soldier, K::Avoid_Hurt2,
             K::Avoid_Hurt3},
            {K::MoveToExceedDistanceTreasure_Box, K::MoveToExceedDistanceTreasure_ArsenalTower}};
}

// The wait counts from the pick-up: taken at time 100 with an interval of 30, the slot is due on
// the first frame later than 130, as OnLogic compares strictly. A null treasure is ruled out
// first, since it would otherwise match every empty slot.
void Map3V3Treasure::OnPickTreasure(BattleUnitObject* treasure, Player& player)
{
    MapObject::OnPickTreasure(treasure, player);
    for (const auto& slot : m_listTreasure)
        if (treasure && slot->Unit().get() == treasure)
            slot->NextRespawn(GameData::g_fixGameLogicTime + LockStep::Fix64(slot->RespawnInterval()));
}

// The treasure team comes before the energy loop, so its player receives start energy as well. No
// hands are filled here, unlike in Map3V3.
void Map3V3Treasure::OnBattleInited()
{
    TroopManager& tm = *GameData::g_troopManager;
    tm.OnMapInited();
    AddTreasureTroop();
    for (const Troop* t : tm.listTroops())
        for (const auto& p : t->m_listPlayer)
            p->Energy(GameData::g_nInitEnergy);
    InitAdventureMapDialogue();
}

std::vector<MapObject::PlayerScorePacket> Map3V3Treasure::GetResult(std::int32_t /*value*/)
{
    return ModeResults::DeadHeroResult();
}

void Map3V3Treasure::OnHeroDie(UnitHero& hero)
{
    MapObject::OnHeroDie(hero);
    ShowHeroDieDialogue(*this, hero);
}

LockStep::FixVector3 Map3V3Treasure::GetHeroRespawnPosition(std::int32_t /*baseId*/, std::int32_t /*troopId*/,
                                                            std::int32_t /*index*/)
{
    return getRandomPosition();
}

MapObject::PickCheckResult Map3V3Treasure::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    const std::int32_t id = treasure.m_unitBase ? treasure.m_unitBase->m_id : 0;
    const std::int32_t use = treasure.UseEnergy();
    // Free treasures check only the hand, and only for 4002; the unit limit applies to paid ones
    // alone.
    if (use <= 0) {
        if (id == 4002)
            return player.getAllCardAmount() < GameData::g_nMaxCards ? PickCheckResult::OK : PickCheckResult::NO_Card;
        return PickCheckResult::OK;
    }
    // Energy is tested before unit places: a player with 2 energy facing a cost of 3 gets
    // NO_Energy even when the unit limit is also reached.
    if (player.Energy() < use)
        return PickCheckResult::NO_Energy;
    return player.getUnitAmount() < m_nPlayerUnitAmountMax ? PickCheckResult::OK : PickCheckResult::NO_Unit;
}

MapTreasure* Map3V3Treasure::GetNearestTreasure(Player& player) { return NearestFreeTreasure(player, 4); }

} // namespace HotFix_Common

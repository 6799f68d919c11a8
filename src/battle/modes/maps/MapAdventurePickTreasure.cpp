/*
 * Runs a hunt for treasures that lie at markers placed in the scene. OnBattleInit turns the
 * markers into slots, and OnLogic then drives those slots and the dialogue on each tick. A pick-up
 * is judged by CanPickupTreasure against the player's cards, energy and units, and OnPickTreasure
 * passes it to the base rule. GetNearestTreasure searches the same slots with the same card limit.
 */
#include "battle/modes/maps/MapAdventurePickTreasure.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/maps/MapTreasure.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"

#include "services/assets/ABManager.h"

#include <algorithm>
#include <string>

namespace HotFix_Common {

MapAdventurePickTreasure::MapAdventurePickTreasure(const MapInfo& info, UDPManager* net) : MapObject(info, net)
{
    m_strAbName = ABManager::BattleMapAdv;
    m_strPositionPath = "Positions5";
    m_bShowSoldierAmount = true;
    m_bShowDrawCard = false;
    m_bCanDrawCard = false;
    // CanPickupTreasure reads this cap before it allows a treasure that costs energy.
    m_nPlayerUnitAmountMax = 5;
}

void MapAdventurePickTreasure::OnBattleInit()
{
    // The base set-up does not run: the position check stays off.
    const Engine::Transform* list = ModeMarkers::Find(sceneObject, "TreasureList");
    if (!list)
        return;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        const Engine::Transform* child = list->child(i);
        const auto* options = child->gameObject().getComponent<TreasureOptions>();
        // A child without options makes no slot but still counts in i, so the number in the error
        // below is the child's position in the list.
        if (!options)
            continue;
        // An unknown unit id is reported as a load error, yet the slot is still added.
        if (!UnitManager::Instance().getUnitBaseById(options->UnitId))
            AddLoadError("TreasureList: treasure marker " + std::to_string(i) + " (" + child->gameObject().name() +
                         ") makes unit " + std::to_string(options->UnitId) + ", which has no row in the unit table");
        m_listTreasure.push_back(
            std::make_shared<MapTreasure>(options->UnitId, ModeMarkers::Position(*child), options->RespawnInterval));
    }
}

void MapAdventurePickTreasure::OnLogic()
{
    // The base OnLogic is not called, so its per-tick rules do not run here.
    LogicTreasures();
    ShowAdventureMapDialogue();
}

AIStateBuilderLists MapAdventurePickTreasure::CreateAIStateManager(const PlayerAI& /*ai*/)
{
    using K = AIStateKind;
    // The player is not looked at: every computer player gets the same two state lists.
    return {{K::MoveToTreasure_BoxATPickTreasure, K::Avoid_Magic, K::Avoid_Building, K::Avoid_Soldier, K::Avoid_Hurt2,
             K::Avoid_Hurt3},
            {K::MoveToExceedDistanceTreasure_Box, K::MoveToExceedDistanceTreasure_ArsenalTower}};
}

void MapAdventurePickTreasure::OnPickTreasure(BattleUnitObject* treasure, Player& player)
{
    // The base rule, then the same through the current map's slots (the
    // same list while this map is the battle's).
    MapObject::OnPickTreasure(treasure, player);
    // Without the test against this, one pick would run the base rule twice on the same slots. The
    // qualified call skips the other map's own override.
    if (MapObject* map = Current(); map && map != this)
        map->MapObject::OnPickTreasure(treasure, player);
}

void MapAdventurePickTreasure::OnBattleInited()
{
    TroopManager& tm = *GameData::g_troopManager;
    // These three steps take the place of the base OnBattleInited, which is not called.
    tm.OnMapInited();
    AddTreasureTroop();
    InitAdventureMapDialogue();
}

MapObject::PickCheckResult MapAdventurePickTreasure::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    // A treasure without an energy cost is refused only if it is the card-limited one and the
    // player holds five cards or more; with four it is allowed. One with a cost needs enough
    // energy first and then fewer units than the cap, so a player short of both gets NO_Energy.
    if (treasure.UseEnergy() <= 0) {
        const bool limited = treasure.m_unitBase && treasure.m_unitBase->m_id == kCardLimitTreasureId;
        return limited && player.getAllCardAmount() >= kCardLimit ? PickCheckResult::NO_Card : PickCheckResult::OK;
    }
    if (player.Energy() < treasure.UseEnergy())
        return PickCheckResult::NO_Energy;
    return player.getUnitAmount() < m_nPlayerUnitAmountMax ? PickCheckResult::OK : PickCheckResult::NO_Unit;
}

MapTreasure* MapAdventurePickTreasure::GetNearestTreasure(Player& player)
{
    return NearestFreeTreasure(player, kCardLimit);
}

} // namespace HotFix_Common

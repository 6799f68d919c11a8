#include "battle/modes/ai/AIMap.h"

#include "battle/core/GameData.h"
#include "battle/core/MapObject.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIStateKinds.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/Map3V3Treasure.h"
#include "battle/modes/maps/MapAdventurePickTreasure.h"

namespace HotFix_Common {

std::unique_ptr<AIStateManager> AIMap::CreateAIStateManager(PlayerAI& player)
{
    auto manager = std::make_unique<AIStateManager>(player);
    manager->m_forcePickTreasureBuilder = &AIStateMoveToExceedDistanceTreasure_Box::builder;
    if (MapObject* map = GameData::g_map.get()) {
        const AIStateBuilderLists lists = map->CreateAIStateManager(player);
        manager->builders = AIStateKinds::SharedBuilders(lists.builders);
        manager->buildersNoTarget = AIStateKinds::SharedBuilders(lists.buildersNoTarget);
    }
    return manager;
}

bool AIMap::AIStop() const { return GameData::g_map && GameData::g_map->AIStop; }

BattleUnitObject* AIMap::GetEnemyUnit(BattleUnitObject& hero)
{
    return GameData::g_map ? GameData::g_map->GetEnemyUnit(hero) : nullptr;
}

bool AIMap::ForceGetEnemy() const { return GameData::g_map && GameData::g_map->ForceGetEnemy(); }

LockStep::FixVector2 AIMap::GetPlaceRect(Player& player)
{
    return GameData::g_map ? GameData::g_map->GetPlaceRect(player) : LockStep::FixVector2{};
}

bool AIMap::CheckHasTreasureBox() { return GameData::g_map && GameData::g_map->CheckHasTreasureBox(); }

Player* AIMap::TreasurePlayer()
{
    if (GameData::g_map && GameData::g_map->TreasurePlayer())
        return GameData::g_map->TreasurePlayer();
    const Troop* troop = GameData::g_troopManager->GetTreasureTroop();
    return troop && !troop->m_listPlayer.empty() ? troop->m_listPlayer.front().get() : nullptr;
}

bool AIMap::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    return !GameData::g_map || GameData::g_map->CanPickupTreasure(treasure, player) == MapObject::PickCheckResult::OK;
}

std::int32_t AIMap::TreasureUseEnergy(const UnitTreasure& treasure) { return treasure.UseEnergy(); }

MapTreasure* AIMap::GetNearestTreasure(PlayerAI& player)
{
    MapObject* map = GameData::g_map.get();
    if (auto* treasure3v3 = dynamic_cast<Map3V3Treasure*>(map))
        return treasure3v3->GetNearestTreasure(player);
    if (auto* hunt = dynamic_cast<MapAdventurePickTreasure*>(map))
        return hunt->GetNearestTreasure(player);
    return nullptr;
}

AIMap& AIMap::Current()
{
    // The defaults hold no state: one shared instance serves every battle.
    static AIMap defaults;
    if (auto* map = dynamic_cast<AIMap*>(GameData::g_map.get()))
        return *map;
    return defaults;
}

} // namespace HotFix_Common

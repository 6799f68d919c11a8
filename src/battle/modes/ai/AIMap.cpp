/*
 * Answers the computer player's questions by forwarding them to the current battle map, reached
 * through MapObject::Current or GameData::g_map. Where a map is needed and none exists, a neutral
 * value is returned instead. Callers start from Current(), which hands out either the map itself
 * or the shared defaults, so they need not know which one answers.
 */
#include "battle/modes/ai/AIMap.h"

#include "battle/core/GameData.h"
#include "battle/core/MapCast.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/UnitTreasure.h"
#include "battle/modes/ai/AIStateKinds.h"
#include "battle/modes/ai/AIStateManager.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/Map3V3Treasure.h"
#include "battle/modes/maps/MapAdventurePickTreasure.h"
#include "battle/modes/maps/MapObject.h"

namespace HotFix_Common {

std::unique_ptr<AIStateManager> AIMap::CreateAIStateManager(PlayerAI& player)
{
    auto manager = std::make_unique<AIStateManager>(player);
    // Set outside the map check, so that a forced pick has its builder even when there is no map.
    // The pointer refers to the class's shared static builder, which the manager must not delete.
    manager->m_forcePickTreasureBuilder = &AIStateMoveToExceedDistanceTreasure_Box::builder;
    if (MapObject* map = MapObject::Current()) {
        const AIStateBuilderLists lists = map->CreateAIStateManager(player);
        // The map names only state kinds; they become builders here. Without a map both lists stay
        // as the manager's constructor left them.
        manager->builders = AIStateKinds::SharedBuilders(lists.builders);
        manager->buildersNoTarget = AIStateKinds::SharedBuilders(lists.buildersNoTarget);
    }
    return manager;
}

bool AIMap::AIStop() const
{
    const MapObject* map = MapObject::Current();
    return map && map->AIStop;
}

BattleUnitObject* AIMap::GetEnemyUnit(BattleUnitObject& hero)
{
    return GameData::g_map ? GameData::g_map->GetEnemyUnit(hero) : nullptr;
}

bool AIMap::ForceGetEnemy() const
{
    const MapObject* map = MapObject::Current();
    return map && map->ForceGetEnemy();
}

LockStep::FixVector2 AIMap::GetPlaceRect(Player& player)
{
    return GameData::g_map ? GameData::g_map->GetPlaceRect(player) : LockStep::FixVector2{};
}

bool AIMap::CheckHasTreasureBox()
{
    const MapObject* map = MapObject::Current();
    return map && map->CheckHasTreasureBox();
}

Player* AIMap::TreasurePlayer()
{
    // The map's own choice wins over the treasure troop.
    if (const MapObject* map = MapObject::Current(); map && map->TreasurePlayer())
        return map->TreasurePlayer();
    const Troop* troop = GameData::g_troopManager->GetTreasureTroop();
    // A missing troop and a troop without players both give null, so callers must check. The
    // pointer is borrowed from the troop's list.
    return troop && !troop->m_listPlayer.empty() ? troop->m_listPlayer.front().get() : nullptr;
}

bool AIMap::CanPickupTreasure(UnitTreasure& treasure, Player& player)
{
    // With no map, picking up is allowed, unlike the other yes/no hooks here, which then answer
    // false.
    return !GameData::g_map || GameData::g_map->CanPickupTreasure(treasure, player) == MapObject::PickCheckResult::OK;
}

std::int32_t AIMap::TreasureUseEnergy(const UnitTreasure& treasure) { return treasure.UseEnergy(); }

MapTreasure* AIMap::GetNearestTreasure(PlayerAI& player)
{
    MapObject* map = MapObject::Current();
    // A null map needs no check of its own: dynamic_cast turns null into null, and both tests fall
    // through.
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
    static MapCast<AIMap> current;
    // The map is read again on every call. The returned reference may be the map itself, so it
    // must not be kept beyond that map's life.
    if (AIMap* map = current(GameData::g_map.get()))
        return *map;
    return defaults;
}

} // namespace HotFix_Common

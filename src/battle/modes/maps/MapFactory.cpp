/*
 * Chooses the map object for a room type, rejects one that reports a load fault, and installs the
 * result as the global battle map. Install calls Create, which calls MakeMap, and a Made value
 * carries map, energy cap and error text between them. A null map is the sign of failure at each
 * step. The globals for map and energy change only on success.
 */
#include "battle/modes/maps/MapFactory.h"

#include "battle/core/GameData.h"
#include "battle/core/MapInfo.h"
#include "battle/modes/maps/Map2V2.h"
#include "battle/modes/maps/Map3V3.h"
#include "battle/modes/maps/Map3V3Treasure.h"
#include "battle/modes/maps/MapAdventureEnergyFastRecovery.h"
#include "battle/modes/maps/MapAdventureMagic.h"
#include "battle/modes/maps/MapAdventurePickTreasure.h"
#include "battle/modes/maps/MapAdventureTD.h"
#include "battle/modes/maps/MapMultipleTD.h"
#include "battle/modes/maps/MapNavHelp.h"
#include "battle/net/UDPManager.h"

#include "NetPacket.pb.h"
#include "services/util/EngineTools.h"

#include <string>
#include <vector>

namespace HotFix_Common {

namespace {

constexpr std::int32_t kEnergyCap = 99;
// Applies to ROOM_3V3 alone; the treasure variant of that room uses the general cap.
constexpr std::int32_t kEnergyCap3V3 = 10;

} // namespace

MapFactory::Made MapFactory::MakeMap(Packet::RoomType room, const MapInfo& info, UDPManager* net)
{
    // Only ROOM_ADVENTURE looks at the catalog. A catalog without its own case still gets a plain
    // MapObject, while a room type without a case gets no map at all.
    switch (static_cast<int>(room)) {
    case Packet::ROOM_SINGLE:
        return {std::make_shared<MapObject>(info, net), kEnergyCap, {}};
    case Packet::ROOM_3V3:
        return {std::make_shared<Map3V3>(info, net), kEnergyCap3V3, {}};
    case Packet::ROOM_3V3_TREASURE:
        return {std::make_shared<Map3V3Treasure>(info, net), kEnergyCap, {}};
    case Packet::ROOM_ADVENTURE:
        switch (info.Catalog) {
        case MapCatalog::AdventureEnergyFastRecovery:
            return {std::make_shared<MapAdventureEnergyFastRecovery>(info, net), kEnergyCap, {}};
        case MapCatalog::AdventureTD:
            return {std::make_shared<MapAdventureTD>(info, net), kEnergyCap, {}};
        case MapCatalog::AdventurePickTreasure:
            return {std::make_shared<MapAdventurePickTreasure>(info, net), kEnergyCap, {}};
        case MapCatalog::AdventureMagic:
            return {std::make_shared<MapAdventureMagic>(info, net), kEnergyCap, {}};
        case MapCatalog::NavHelp:
            return {std::make_shared<MapNavHelp>(info, net), kEnergyCap, {}};
        default:
            return {std::make_shared<MapObject>(info, net), kEnergyCap, {}};
        }
    case Packet::ROOM_2V2:
        return {std::make_shared<Map2V2>(info, net), kEnergyCap, {}};
    case Packet::ROOM_TD:
        return {std::make_shared<MapMultipleTD>(info, net), kEnergyCap, {}};
    default:
        EngineTools::LogError("错误的房间类型 " + std::to_string(static_cast<int>(room)));
        return {};
    }
}

MapFactory::Made MapFactory::Create(Packet::RoomType room, const MapInfo& info, UDPManager* net)
{
    Made made = MakeMap(room, info, net);
    // Passes on both a good map and the empty result of an unlisted room, which MakeMap has
    // already logged. The null test must come first because LoadError is called on the map.
    if (!made.map || !made.map->LoadError())
        return made;
    // A fresh result is returned so that the faulty map is released and cannot be installed. Its
    // error text is copied out before that happens.
    Made none;
    none.error =
        std::string(room == Packet::ROOM_3V3 ? "no three-against-three map" : "no map") + ": " + *made.map->LoadError();
    EngineTools::LogError("MapFactory: " + none.error);
    return none;
}

bool MapFactory::Install(Packet::RoomType room, const MapInfo& info, UDPManager* net)
{
    Made made = Create(room, info, net);
    if (!made.map) {
        // The end flag is set before the network manager is told, and g_map keeps whatever it held
        // before.
        GameData::g_bBattleEnd.store(true);
        const std::vector<UDPManager::PlayerScorePacket> none;
        (net ? *net : UDPManager::Instance()).GameToEnd(&none, 0);
        return false;
    }
    GameData::g_map = std::move(made.map);
    // Still valid after the move above, which emptied only the map pointer.
    GameData::g_nMaxEnergy = made.maxEnergy;
    return true;
}

} // namespace HotFix_Common

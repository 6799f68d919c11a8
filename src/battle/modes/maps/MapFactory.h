#pragma once
// The map-by-room table: which map class a battle of a room type (and, for
// adventure rooms, a catalog) plays on, and its energy cap. Used by whoever
// sets a battle up (the battle scene, the headless runner, tests).

#include "battle/modes/maps/MapObject.h"

#include "packet/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace HotFix_Common {

class MapInfo;
class UDPManager;

class MapFactory {
public:
    struct Made {
        std::shared_ptr<MapObject> map; // none: no map for this room
        std::int32_t maxEnergy = 0;     // GameData::g_nMaxEnergy of the battle
        std::string error;              // without a map: why
    };

    MapFactory() = delete;

    // The map of `room` on `info` reporting to `net`. A room type outside the
    // table, or one whose mode this client does not play, gives no map and
    // an error line naming it; so does a map whose data is at fault when it
    // is made (MapObject::LoadError: its wave table, the descriptor's waves).
    [[nodiscard]] static Made Create(Packet::RoomType room, const MapInfo& info, UDPManager* net);

    // Create, then GameData::g_map and GameData::g_nMaxEnergy. Without a map
    // the battle ends at once, cleanly: the end flag is set and an empty
    // result goes to the network manager's end exchange, so the battle scene
    // closes instead of waiting for a map that never comes. False then.
    static bool Install(Packet::RoomType room, const MapInfo& info, UDPManager* net);

private:
    // The table itself, before the load-fault check.
    [[nodiscard]] static Made MakeMap(Packet::RoomType room, const MapInfo& info, UDPManager* net);
};

} // namespace HotFix_Common

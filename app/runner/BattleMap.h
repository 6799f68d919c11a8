#pragma once
// The map a headless battle runs on: MakeBattleMap is the one place that
// chooses and makes it, through the map-by-room table.

#include "NetPacket.pb.h"
#include "battle/core/MapObject.h"
#include "runner/BattleContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {
class MapInfo;
class UDPManager;
} // namespace HotFix_Common

namespace BattleRunner {

// The two steps through which the runner reaches the map; a battle's map is
// chosen and prepared only here.
//
// The map for the start packet's room type and descriptor, with the energy
// cap of its mode set, given the loaded level; none (with `error`) for a room
// the runner cannot play. Called before the players are made (their heroes
// ask the map where to start).
[[nodiscard]] std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                                      const HotFix_Common::MapInfo& info,
                                                                      const LoadedMap& map,
                                                                      HotFix_Common::UDPManager& net,
                                                                      std::string& error);

// Once every player exists: the map's set-up that needs the players (here:
// every player is told that the map is ready).
void OnPlayersMade(HotFix_Common::MapObject& map);

} // namespace BattleRunner

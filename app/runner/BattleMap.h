#pragma once
// The map a headless battle runs on: MakeBattleMap is the one place that
// chooses, makes and loads it, through the map-by-room table and the
// headless map loader.

#include "NetPacket.pb.h"
#include "battle/core/MapObject.h"

#include <memory>
#include <string>

namespace Engine {
class Runtime;
} // namespace Engine

namespace HotFix_Common {
class MapInfo;
class UDPManager;
} // namespace HotFix_Common

namespace BattleRunner {

// The map for the start packet's room type and descriptor, with the energy
// cap of its mode, loaded into `runtime` (level, position markers, grid) and
// set up from its level; GameData's map size and centre come from its grid.
// None (with `error`) for a room the runner cannot play or a map that does
// not load. Called before the players are made (their heroes ask the map
// where to start).
[[nodiscard]] std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                                      const HotFix_Common::MapInfo& info,
                                                                      Engine::Runtime& runtime,
                                                                      HotFix_Common::UDPManager& net,
                                                                      std::string& error);

// Once every player exists: the map's set-up that needs the players.
void OnPlayersMade(HotFix_Common::MapObject& map);

} // namespace BattleRunner

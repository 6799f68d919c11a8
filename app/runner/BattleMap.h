#pragma once
// The map a headless battle runs on: MakeBattleMap is the one place that
// chooses and makes it, through the map-by-room table.

#include "NetPacket.pb.h"
#include "battle/core/MapObject.h"
#include "runner/BattleContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Runtime;
} // namespace Engine

namespace HotFix_Common {
class MapInfo;
class UDPManager;
} // namespace HotFix_Common

namespace BattleRunner {

// The two steps through which the runner reaches the map; a battle's map is
// chosen and prepared only here.
//
// The map for the start packet's room type and descriptor, with the energy
// cap of its mode set, its content (the names its class gives) loaded into
// `runtime` as `map` and the map size set; none (with `error`) for a room the
// runner cannot play or content that does not load. Called before the
// players are made (their heroes ask the map where to start).
[[nodiscard]] std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                                      const HotFix_Common::MapInfo& info,
                                                                      Engine::Runtime& runtime, LoadedMap& map,
                                                                      HotFix_Common::UDPManager& net,
                                                                      std::string& error);

// Once every player exists: the map's set-up that needs the players (here:
// every player is told that the map is ready).
void OnPlayersMade(HotFix_Common::MapObject& map);

} // namespace BattleRunner

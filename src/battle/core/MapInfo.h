#pragma once
// The map descriptor that whoever starts a battle hands in (the lobby side,
// the card-information demo, a test bench), made empty and filled field by
// field. The battle network manager publishes a new descriptor whole when a
// start packet changes it; a published one is never changed, and the map
// keeps references into its lists for the whole battle.

#include "battle/core/MapCardList.h"
#include "battle/core/MapCatalog.h"
#include "battle/core/MapRespawnList.h"
#include "battle/core/MapTdBase.h"
#include "battle/core/MapVictoryCondition.h"

#include "packet/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class MapInfo {
public:
    MapInfo() = default;

    // Nothing without a packet; otherwise a tower-defence descriptor: catalog
    // None, adventure, one base per packet base in order.
    void SetTdMapData(const Packet::TDMapDataPacket* packet);

    std::int32_t MapId = 0;   // adventure maps look up their row and dialogues by it
    std::int32_t Ad_id = 0;   // kept for the lobby side
    std::int32_t MapSkin = 0; // number in the map's template and data names
    MapCatalog Catalog = MapCatalog::None;
    bool IsAdventure = false;
    bool IsComplete = false;                                      // kept for the lobby side
    std::shared_ptr<const Packet::GameInitPacket> gameInitPacket; // kept for the lobby side
    std::optional<MapVictoryCondition> victory;
    // Timed waves and card grants of side 1 and side 2 (adventure modes); none: absent.
    std::optional<std::vector<MapRespawnList>> RespawnList1, RespawnList2;
    std::optional<std::vector<MapCardList>> CardList1, CardList2;
    std::vector<MapTdBase> TdBase; // tower-defence spawn bases; empty: absent
};

} // namespace HotFix_Common

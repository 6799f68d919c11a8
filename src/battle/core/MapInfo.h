#pragma once
// The map descriptor handed to a battle by whoever starts it, in the least form
// the battle network manager needs: skin, catalog, adventure flag and the
// tower-defence bases. The battle network manager publishes a new descriptor
// whole when a start packet changes it; a published one is never changed.

#include "battle/core/MapCatalog.h"
#include "battle/core/MapTdBase.h"

#include "packet/Fwd.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class MapInfo {
public:
    MapInfo() = default;

    // Nothing without a packet; otherwise a tower-defence descriptor: catalog
    // None, adventure, one base per packet base in order.
    void SetTdMapData(const Packet::TDMapDataPacket* packet);

    std::int32_t MapSkin = 0;
    MapCatalog Catalog = MapCatalog::None;
    bool IsAdventure = false;
    std::vector<MapTdBase> TdBase;
};

} // namespace HotFix_Common

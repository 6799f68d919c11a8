/*
 * Fills a map descriptor from a tower-defence packet, building the base list aside so that it
 * replaces the old one instead of extending it.
 */
#include "battle/core/MapInfo.h"

namespace HotFix_Common {

void MapInfo::SetTdMapData(const Packet::TDMapDataPacket* packet)
{
    if (!packet)
        return;
    Catalog = MapCatalog::None;
    IsAdventure = true;
    std::vector<MapTdBase> bases;
    bases.reserve(static_cast<std::size_t>(packet->bases_size()));
    for (const Packet::TDBasePacket& base : packet->bases())
        bases.emplace_back(base);
    TdBase = std::move(bases);
}

} // namespace HotFix_Common

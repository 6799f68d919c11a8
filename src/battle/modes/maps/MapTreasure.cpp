/*
 * Stores a treasure slot's settings and orders slots by their scratch distance, which the caller
 * must refresh before sorting; equal distances compare as 0.
 */
#include "battle/modes/maps/MapTreasure.h"

namespace HotFix_Common {

MapTreasure::MapTreasure(std::int32_t unitId, const LockStep::FixVector3& respawnPosition, std::int32_t respawnInterval)
    : m_nUnitId(unitId), m_fixV3RespawnPosition(respawnPosition), m_nRespawnInterval(respawnInterval)
{}

int MapTreasure::CompareTo(const MapTreasure& other) const noexcept
{
    if (distance < other.distance)
        return -1;
    return other.distance < distance ? 1 : 0;
}

} // namespace HotFix_Common

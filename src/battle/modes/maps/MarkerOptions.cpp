#include "battle/modes/maps/MarkerOptions.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

// A field of the wrong kind throws; the template builder logs it.
void TreasureOptions::deserialize(const nlohmann::json& fields)
{
    if (fields.contains("UnitId"))
        UnitId = fields["UnitId"].get<std::int32_t>();
    if (fields.contains("RespawnInterval"))
        RespawnInterval = fields["RespawnInterval"].get<std::int32_t>();
}

void MapRespawnPoint::deserialize(const nlohmann::json& fields)
{
    if (fields.contains("TroopId"))
        TroopId = fields["TroopId"].get<std::int32_t>();
}

} // namespace HotFix_Common

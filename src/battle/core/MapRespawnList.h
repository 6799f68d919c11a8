#pragma once
// One round of a tower-defence base: when it starts, its units and its bosses.

#include "battle/core/MapRespawnBoss.h"

#include "lockstep/Fix64.h"
#include "packet/Fwd.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class MapRespawnList {
public:
    struct Unit {
        std::int32_t unitId;
        std::int32_t level;
    };

    // `startTime`: seconds from the start of the battle to the round's start.
    MapRespawnList(const Packet::TDRoundPacket& packet, LockStep::Fix64 startTime);

    LockStep::Fix64 m_fixStartTime;
    std::vector<Unit> m_listUnits;
    std::vector<MapRespawnBoss> m_listBosses;
};

} // namespace HotFix_Common

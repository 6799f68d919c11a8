#pragma once
// One spawn base of a tower-defence battle: its map position and its rounds,
// round k starting at the sum of the rounds' times up to k.

#include "battle/core/MapRespawnList.h"

#include "packet/Fwd.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class MapTdBase {
public:
    explicit MapTdBase(const Packet::TDBasePacket& packet);

    std::int32_t position;
    std::vector<MapRespawnList> m_listRespawn; // one per round, in order; the count is the number of stages
};

} // namespace HotFix_Common

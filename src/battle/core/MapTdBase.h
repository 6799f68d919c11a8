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

    // The next round when it is due: StageIndex grows by one whether or not a
    // round is left; none once the rounds are used up. After the last round
    // the next time is 99999 s, so the base never spawns again.
    const MapRespawnList* Respawn();
    [[nodiscard]] bool IsClear() const noexcept
    {
        return StageIndex >= static_cast<std::int32_t>(m_listRespawn.size());
    }
    [[nodiscard]] LockStep::Fix64 NextTime() const noexcept { return m_fixNextTime; }
    [[nodiscard]] std::int32_t Position() const noexcept { return position; }
    void Position(std::int32_t value) noexcept { position = value; }

    std::int32_t position;                     // 1-based tower marker where the base's units appear
    std::vector<MapRespawnList> m_listRespawn; // one per round, in order; the count is the number of stages
    LockStep::Fix64 m_fixNextTime;             // s of logic time the next round is due
    std::int32_t MaxStage = 0;                 // rounds
    std::int32_t StageIndex = 0;               // rounds consumed
};

} // namespace HotFix_Common

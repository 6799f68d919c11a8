#pragma once
// One timed wave: its units in order, the computer opponents that join with
// it, when it is due and the gap to the wave before, and the level effect of
// its units (three-against-three waves) or none.

#include "battle/core/MapRespawnBoss.h"
#include "battle/core/MapRespawnUnit.h"

#include "lockstep/Fix64.h"
#include "packet/Fwd.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

namespace HotFix_Common {

class CardLevelEffect;

class MapRespawnList {
public:
    MapRespawnList() = default;
    // A tower-defence round due at t + its time: units from its [unit id,
    // level] pairs (a broken cards text is logged and gives none, as for any
    // peer value), one boss per round boss.
    MapRespawnList(const Packet::TDRoundPacket& packet, LockStep::Fix64 t);
    // A positional wave [unused, gap in s, "[[unit id, level], ...]", [boss
    // rows]] due at t + gap; a malformed wave throws detail::TableCellError.
    MapRespawnList(const nlohmann::json& wave, LockStep::Fix64 t);

    std::vector<MapRespawnUnit> List;
    std::vector<MapRespawnBoss> Bosses;
    LockStep::Fix64 time;    // s of logic time at which the wave is due
    LockStep::Fix64 incTime; // s after the previous wave
    std::shared_ptr<const CardLevelEffect> Effect;
};

} // namespace HotFix_Common

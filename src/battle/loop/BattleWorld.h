#pragma once
// The run's team manager and bullet factory (GameData::g_troopManager and
// GameData::g_bulletFactory point at them) and the one call that puts the
// battle globals into the state a battle's set-up starts from. Main thread only.

#include "packet/Fwd.h"

#include <cstdint>

namespace HotFix_Common {

// The repeated-fault counts of the battle before written and forgotten
// (LogOnce::EndBattle), GameData::Clear, the teams, players and units
// emptied, the bullets dropped, and the run flags of a fresh battle: not ended, not a replay, not paused,
// room type `room`, logic frame 1, logic time 0; last the view set cleared
// (BattleViews::Clear), so that no view of the battle before is left.
void ResetBattle(Packet::RoomType room);

} // namespace HotFix_Common

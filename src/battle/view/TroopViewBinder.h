#pragma once
// The status panels under the battle screen's root as the team manager binds
// them (TroopManager::InitView): the scene implements the lookups of the
// children "ReplayPlayerInfoLeft", "ReplayPlayerInfoRight", "LocalPlayerInfo"
// and "pnlTroopInfo"; the model decides what each shows.

#include <string_view>

namespace HotFix_Common {

class Player;
class Troop;

class TroopViewBinder {
public:
    virtual ~TroopViewBinder() = default;

    // The panel of the named child shows `player` (player set, then Init()).
    virtual void ShowPlayer(std::string_view panel, Player& player) = 0;
    // The named child is hidden.
    virtual void Hide(std::string_view panel) = 0;
    // The team panels of "pnlTroopInfo" (TroopInfoView::SetTroop).
    virtual void SetTroops(Troop* localTroop, Troop* enemyTroop) = 0;
};

} // namespace HotFix_Common

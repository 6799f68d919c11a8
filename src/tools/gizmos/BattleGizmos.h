#pragma once
// The gizmos of a running battle, drawn every frame while the runtime's
// gizmos have a sink (the window with its debug panels, the bench): for
// every player of every team but the treasure team, what PlayerGizmos draws
// when the player is selected (the hero's path; a computer player's state
// target, first order and move points), and a computer player's queued
// orders as PlayerAI::DrawGizmos draws them, blue for team 1 and red for the
// others. Drawing every player selects none: the traced player
// (Player::s_nDebugPlayer) stays as it was. Reads the battle only. Main
// thread.

#include "engine/Color.h"
#include "engine/Fwd.h"

#include <memory>

namespace HotFix_Common {

class TroopManager;

class BattleGizmos {
public:
    static constexpr Engine::Color kBlue{0.2F, 0.5F, 1.0F, 1.0F};
    static constexpr Engine::Color kRed{1.0F, 0.25F, 0.2F, 1.0F};

    // The battle's gizmos through `gizmos`; nothing before the teams exist.
    static void Draw(const TroopManager* troops, Engine::Gizmos& gizmos);

    // Adds a drawer of GameData::g_troopManager's gizmos to `gizmos` that
    // runs while `owner` lives (a runtime outliving its owner keeps an empty
    // drawer); returns its id.
    static int Install(Engine::Gizmos& gizmos, const std::shared_ptr<const void>& owner);
};

} // namespace HotFix_Common

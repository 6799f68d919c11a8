#pragma once
// The scene's side of the player who sits at this client: at its start the
// battle camera follows it and the range preview is parked ahead of the first
// card drag; outside replays a player with a hero gets the on-screen
// joystick, whose deflections come back through PlayerLocal::OnJoystickValue.
// The battle scene installs it in the view set (BattleViews); without one
// (headless battles, tests) it is the null view, which shows nothing.

namespace HotFix_Common {

class PlayerLocal;

class LocalPlayerView {
public:
    virtual ~LocalPlayerView() = default;
    // The camera on the player, the range preview parked.
    virtual void OnInit(PlayerLocal& /*player*/) {}
    // Makes the joystick for `player`.
    virtual void MakeJoystick(PlayerLocal& /*player*/) {}
    // The joystick exists.
    [[nodiscard]] virtual bool HasJoystick() const { return false; }
    // Shows or hides the joystick.
    virtual void SetJoystickActive(bool /*active*/) {}
    // The player goes (its battle ends): nothing is handed to it any more.
    virtual void PlayerGone(PlayerLocal& /*player*/) {}
};

} // namespace HotFix_Common

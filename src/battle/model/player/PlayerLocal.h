#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// The human player of this client, in its least form: it registers itself as
// the battle network manager's local player, fills that manager's pending
// fields with its commands, and gives the joystick vector that goes into its
// operation records. The battle HUD feeds the joystick; the hand view
// overrides ShowCardList.

#include "battle/model/player/Player.h"

namespace HotFix_Common {

class PendingCommands;

class PlayerLocal : public Player {
public:
    // Two components, each in [-1, 1].
    struct Joystick {
        float x = 0.0F;
        float y = 0.0F;
    };

    // `manager`: the battle network manager (PendingCommands::Default when none).
    PlayerLocal(std::int32_t playerId, std::int32_t index, PendingCommands* manager = nullptr);
    // Leaves the network manager that it registered with, which would otherwise
    // keep a link to a freed player until the next battle's local player.
    ~PlayerLocal() override;

    // The last step of init: becomes the local player of its manager.
    void OnInit() override;
    // Becomes the local player of `manager` (the one instance when none is given).
    void OnInit(PendingCommands* manager);

    // The joystick while the hero exists and is alive, otherwise zero.
    [[nodiscard]] virtual Joystick JoystickPosition() const;
    // Refreshes the local hand view; the battle scene overrides it.
    virtual void ShowCardList() {}

    // Written by the battle HUD.
    void SetJoystick(float x, float y);

    // The network manager this player registered with, or none yet.
    [[nodiscard]] PendingCommands* Manager() const noexcept { return m_registeredWith; }

protected:
    [[nodiscard]] PendingCommands& CommandTarget() const override;

private:
    Joystick m_joystick;
    PendingCommands* m_manager = nullptr;
    PendingCommands* m_registeredWith = nullptr;
};

} // namespace HotFix_Common

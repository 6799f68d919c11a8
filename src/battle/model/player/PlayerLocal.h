#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// The player who sits at this client. It plays like every player and adds the
// local side: it registers itself as the battle network manager's local
// player, fills that manager's pending fields with its commands, turns the
// on-screen joystick into the direction its operation records carry (the
// scene's LocalPlayerView makes the joystick and points the camera at it),
// and forwards the hand and hero events to its status panel when that is the
// local one.

#include "battle/model/player/Player.h"

namespace HotFix_Common {

class BattleCardUI;
class BattlePlayerStatusViewLocal;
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

    // The last step of init: the camera on this player and the range preview
    // parked (the scene's view), the local player of its manager, and outside
    // replays, with a hero, the joystick.
    void OnInit() override;
    // The same with `manager` as the network manager (the one instance when
    // none is given).
    void OnInit(PendingCommands* manager);
    // Player::updateLogic, then the joystick shown exactly while the hero lives.
    void updateLogic(LockStep::Fix64 dt) override;
    void HeroRespawn() override;
    void ShowCardMove(std::int32_t index, const CardData& cardData) override;
    void OnHeroDie() override;

    // The direction the hero should move: the stick's while the hero exists,
    // lives and can move; else zero. UDPManager::AddCommand reads it.
    [[nodiscard]] virtual Joystick JoystickPosition() const;
    // The on-screen joystick moved to `x`, `y`: its direction (unit length)
    // while the hero can move and the deflection is not nil; else zero.
    void OnJoystickValue(float x, float y);
    // A direction set as it is (the runner's seat and human scripts).
    void SetJoystick(float x, float y);
    // Zeroes the direction and hides the joystick; shows it again (the tutorial).
    void DisableJoystick();
    void EnableJoystick();

    // ---- The local status panel, each a no-op without one ------------------
    virtual void ShowCardList();
    void SetSelectedCard(BattleCardUI* card);
    [[nodiscard]] bool PlaceZoneVisible() const;
    void ShowPlaceZone(std::int32_t cardType);
    void HidePlaceZone();
    void ChangePlaceZone(bool inRange);

    // Nothing in the system sets it: the status panel holds the selected card.
    [[nodiscard]] BattleCardUI* SelectedCardUI() const noexcept { return m_selectedCardUI; }

    // The network manager this player registered with, or none yet.
    [[nodiscard]] PendingCommands* Manager() const noexcept { return m_registeredWith; }

protected:
    [[nodiscard]] PendingCommands& CommandTarget() const override;

private:
    [[nodiscard]] BattlePlayerStatusViewLocal* LocalPanel() const;
    [[nodiscard]] bool HeroCanMove() const;

    Joystick m_v2Joystick;
    BattleCardUI* m_selectedCardUI = nullptr;
    PendingCommands* m_manager = nullptr;
    PendingCommands* m_registeredWith = nullptr;
};

} // namespace HotFix_Common

// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
#include "battle/model/player/PlayerLocal.h"

#include "battle/core/GameData.h"
#include "battle/core/PendingCommands.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/BattlePlayerStatusViewLocal.h"
#include "battle/view/BattleViews.h"

#include <cmath>

namespace HotFix_Common {

// Only stores the manager; the player doesn't register with it until OnInit.
PlayerLocal::PlayerLocal(std::int32_t playerId, std::int32_t index, PendingCommands* manager)
    : Player(playerId, index), m_manager(manager)
{
    m_bLocal = true;
}

PlayerLocal::~PlayerLocal()
{
    BattleViews::LocalPlayer().PlayerGone(*this);
    // The slot is cleared only while it still holds this player, so a local player that registered
    // there later keeps its place.
    if (m_registeredWith && m_registeredWith->Player() == this)
        m_registeredWith->Player(nullptr);
}

void PlayerLocal::OnInit() { OnInit(m_manager); }

void PlayerLocal::OnInit(PendingCommands* manager)
{
    m_bLocal = true;
    LocalPlayerView& view = BattleViews::LocalPlayer();
    view.OnInit(*this);
    // A second OnInit may name another manager, so the old one lets go of this player before the
    // new one takes it.
    if (m_registeredWith && m_registeredWith->Player() == this)
        m_registeredWith->Player(nullptr);
    // From here on m_registeredWith is not null: without a manager it points to the default one.
    m_registeredWith = manager ? manager : &PendingCommands::Default();
    m_registeredWith->Player(this);
    // The hero has to be set before this call, or no joystick is made here.
    if (!GameData::g_bReplayMode && m_hero)
        view.MakeJoystick(*this);
}

void PlayerLocal::updateLogic(LockStep::Fix64 dt)
{
    Player::updateLogic(dt);
    LocalPlayerView& view = BattleViews::LocalPlayer();
    // The hero is read after the base update, so a death during that update hides the stick in the
    // same call.
    if (view.HasJoystick())
        view.SetJoystickActive(m_hero && !m_hero->m_bKilled);
}

PendingCommands& PlayerLocal::CommandTarget() const
{
    // The manager given to OnInit may differ from the constructor's, so the registered one comes
    // first; the other two serve calls made before OnInit.
    if (m_registeredWith)
        return *m_registeredWith;
    return m_manager ? *m_manager : PendingCommands::Default();
}

bool PlayerLocal::HeroCanMove() const { return m_hero && !m_hero->m_bKilled && m_hero->CanMove(); }

PlayerLocal::Joystick PlayerLocal::JoystickPosition() const
{
    // The stored direction is masked, not cleared: a hero that can move again follows the last
    // stick value without new input.
    if (!HeroCanMove())
        return {};
    return m_v2Joystick;
}

void PlayerLocal::OnJoystickValue(float x, float y)
{
    // Scales the deflection to length 1: (3, 4) has length 5 and gives (0.6, 0.8). A length of
    // 0.00001 or less counts as centred, which keeps the division away from zero, and a NaN length
    // fails the comparison and also gives zero.
    const float length = std::sqrt(x * x + y * y);
    if (length != 0.0F && HeroCanMove() && length > 0.00001F)
        m_v2Joystick = {x / length, y / length};
    else
        m_v2Joystick = {};
}

// Neither scaled nor checked against the hero here; JoystickPosition still returns zero while the
// hero can't move.
void PlayerLocal::SetJoystick(float x, float y) { m_v2Joystick = {x, y}; }

void PlayerLocal::DisableJoystick()
{
    m_v2Joystick = {};
    BattleViews::LocalPlayer().SetJoystickActive(false);
}

void PlayerLocal::EnableJoystick() { BattleViews::LocalPlayer().SetJoystickActive(true); }

// ---- The local status panel --------------------------------------------------------

BattlePlayerStatusViewLocal* PlayerLocal::LocalPanel() const
{
    // Null both when there is no panel and when the panel is of another type, so every caller
    // tests the result.
    return dynamic_cast<BattlePlayerStatusViewLocal*>(playerStatusView);
}

void PlayerLocal::ShowCardList()
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->ShowCardList();
}

void PlayerLocal::SetSelectedCard(BattleCardUI* card)
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->SetSelectedCard(card);
}

bool PlayerLocal::PlaceZoneVisible() const
{
    const BattlePlayerStatusViewLocal* panel = LocalPanel();
    return panel && panel->PlaceZoneVisible();
}

void PlayerLocal::ShowPlaceZone(std::int32_t cardType)
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->ShowPlaceZone(cardType);
}

void PlayerLocal::HidePlaceZone()
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->HidePlaceZone();
}

void PlayerLocal::ChangePlaceZone(bool inRange)
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->ChangePlaceZone(inRange);
}

void PlayerLocal::HeroRespawn()
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->HeroRespawn();
}

void PlayerLocal::ShowCardMove(std::int32_t index, const CardData& cardData)
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->ShowCardMove(index, cardData);
}

void PlayerLocal::OnHeroDie()
{
    if (BattlePlayerStatusViewLocal* panel = LocalPanel())
        panel->OnHeroDie();
}

} // namespace HotFix_Common

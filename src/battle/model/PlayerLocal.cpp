/*
 * Registers the local player with a network manager and gates its joystick input on a living hero.
 */
#include "battle/model/PlayerLocal.h"

#include "battle/model/UnitHero.h"
#include "battle/net/UDPManager.h"

namespace HotFix_Common {

PlayerLocal::PlayerLocal(std::int32_t playerId, std::int32_t index) : Player(playerId, index) { m_bLocal = true; }

PlayerLocal::~PlayerLocal()
{
    // Clears the registration only while it still names this player, so one registered later
    // stays.
    if (m_registeredWith && m_registeredWith->Player() == this)
        m_registeredWith->Player(nullptr);
}

void PlayerLocal::OnInit(UDPManager* manager)
{
    m_registeredWith = manager ? manager : &UDPManager::Instance();
    m_registeredWith->Player(this);
}

PlayerLocal::Joystick PlayerLocal::JoystickPosition() const
{
    // The stored stick value survives; only the reading is defaulted.
    if (!m_hero || m_hero->m_bKilled)
        return {};
    return m_joystick;
}

void PlayerLocal::SetJoystick(float x, float y) { m_joystick = {x, y}; }

} // namespace HotFix_Common

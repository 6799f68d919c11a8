// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
#include "battle/model/player/PlayerLocal.h"

#include "battle/core/PendingCommands.h"
#include "battle/model/unit/UnitHero.h"

namespace HotFix_Common {

PlayerLocal::PlayerLocal(std::int32_t playerId, std::int32_t index, PendingCommands* manager)
    : Player(playerId, index), m_manager(manager)
{
    m_bLocal = true;
}

PlayerLocal::~PlayerLocal()
{
    if (m_registeredWith && m_registeredWith->Player() == this)
        m_registeredWith->Player(nullptr);
}

void PlayerLocal::OnInit() { OnInit(m_manager); }

void PlayerLocal::OnInit(PendingCommands* manager)
{
    if (m_registeredWith && m_registeredWith->Player() == this)
        m_registeredWith->Player(nullptr);
    m_registeredWith = manager ? manager : &PendingCommands::Default();
    m_registeredWith->Player(this);
}

PendingCommands& PlayerLocal::CommandTarget() const
{
    if (m_registeredWith)
        return *m_registeredWith;
    return m_manager ? *m_manager : PendingCommands::Default();
}

PlayerLocal::Joystick PlayerLocal::JoystickPosition() const
{
    if (!m_hero || m_hero->m_bKilled)
        return {};
    return m_joystick;
}

void PlayerLocal::SetJoystick(float x, float y) { m_joystick = {x, y}; }

} // namespace HotFix_Common

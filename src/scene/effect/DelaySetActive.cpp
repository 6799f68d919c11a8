/*
 * Stores the wanted state and arms a named delayed call, which comes back through receiveMessage
 * and applies it.
 */
#include "scene/effect/DelaySetActive.h"

#include "engine/GameObject.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void DelaySetActive::deserialize(const nlohmann::json& fields) { m_bActive = fields.value("m_bActive", m_bActive); }

void DelaySetActive::DelaySet(bool active, float delay)
{
    // The state is read when the call fires, so a second DelaySet before then also changes what
    // the first applies.
    m_bActive = active;
    invoke("_SetActive", delay);
}

void DelaySetActive::_SetActive() { gameObject().setActive(m_bActive); }

bool DelaySetActive::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method != "_SetActive")
        return Component::receiveMessage(method, argument);
    _SetActive();
    return true;
}

} // namespace HotFix_Common

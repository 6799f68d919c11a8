/*
 * Plays a particle effect once and destroys its object after a computed delay. The template's path
 * is stored by deserialize and resolved in awake; Play starts the system and hands a timed
 * coroutine to the routine host.
 */
#include "scene/effect/PlayAndDestroy.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "services/util/RoutineManager.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

namespace {

Engine::Routine DestroyAfter(Engine::Handle<Engine::GameObject> object, float seconds)
{
    co_await Engine::WaitForSeconds{seconds};
    // The object may have gone during the wait, so the handle is resolved only now.
    if (Engine::GameObject* o = object.get())
        o->destroy();
}

} // namespace

void PlayAndDestroy::deserialize(const nlohmann::json& fields)
{
    if (const auto it = fields.find("mainPs"); it != fields.end()) {
        m_mainPath = it->get<std::string>();
        m_bHasMainPath = true;
    }
}

void PlayAndDestroy::awake()
{
    // A system already assigned in code wins over the path.
    if (!m_bHasMainPath || mainPs)
        return;
    Engine::Transform* at = m_mainPath.empty() || m_mainPath == "." ? &transform() : transform().find(m_mainPath);
    mainPs = at ? at->gameObject().getComponent<Engine::ParticleSystem>() : nullptr;
}

bool PlayAndDestroy::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method != "Play")
        return Component::receiveMessage(method, argument);
    Play();
    return true;
}

void PlayAndDestroy::Play()
{
    if (!mainPs)
        mainPs = gameObject().getComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem* ps = mainPs.get();
    if (!ps)
        return;
    ps->play();
    // A lifetime multiplier of 2 and a duration of 3 give 5 seconds, which leaves time for a
    // particle born at the end of the cycle.
    timeLeft = ps->main.startLifetime.multiplier() + ps->main.duration;
    // On the routine host, not on this component: hiding the effect before
    // its end must not keep it alive for good.
    RoutineManager::DoRoutine(DestroyAfter(&gameObject(), timeLeft));
}

} // namespace HotFix_Common

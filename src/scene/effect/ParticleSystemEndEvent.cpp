/*
 * Hooks the particle system's stop callback in start and passes it on to a delegate.
 */
#include "scene/effect/ParticleSystemEndEvent.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemEndEvent::start()
{
    auto* ps = gameObject().getComponent<Engine::ParticleSystem>();
    if (!ps)
        return;
    ps->main.stopAction = Engine::ParticleSystem::StopAction::Callback;
    // The callback holds a handle and resolves it when it fires, so a component that is gone by
    // then is skipped.
    ps->onStopped = [self = Engine::Handle<ParticleSystemEndEvent>(this)] {
        if (ParticleSystemEndEvent* event = self.get())
            if (event->OnParticleSystemEndDelegate)
                event->OnParticleSystemEndDelegate();
    };
}

} // namespace HotFix_Common

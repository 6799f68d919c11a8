#pragma once
// An animation-event hook of a tower template: Attack plays its particle
// system. Nothing in the client calls it. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

class TribeTowerView : public Engine::Component {
public:
    void Attack()
    {
        EngineTools::Log("ATTACK");
        if (Engine::ParticleSystem* particles = ps.get())
            particles->play();
    }

    Engine::Handle<Engine::ParticleSystem> ps;
};

} // namespace HotFix_Common

#pragma once
// Reports the end of a particle effect: when it first runs it sets the stop
// action of the particle system on its object to Callback; when that system
// has stopped (its last particle gone), OnParticleSystemEndDelegate is
// called, when set. Set by the die view. Main thread.

#include "engine/Component.h"

#include <functional>

namespace HotFix_Common {

using ParticleSystemEndDelegate = std::function<void()>;

class ParticleSystemEndEvent : public Engine::Component {
public:
    ParticleSystemEndDelegate OnParticleSystemEndDelegate;

protected:
    void start() override;
};

} // namespace HotFix_Common

#pragma once
// A trail of still particles behind a dragged object: when first updated it
// takes the particle system among its children and sets it to emit white
// particles of size 0.2 that stand (speed 0) for 5 s, stopped; every
// rendered frame in which the object has moved (a squared distance of 1e-10
// or more) it moves the system to where the object was and plays it, so the
// particles fall where the object has been. Without a particle system it
// does nothing (logged once). Main thread.

#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

class DragTrail : public Engine::Component {
public:
    Engine::ParticleSystem* particleSystem = nullptr;
    Engine::ParticleSystem::MainModule* mainModule = nullptr; // the system's main module
    Engine::Vector3 lastPosition;

protected:
    void start() override;
    void update() override;
};

} // namespace HotFix_Common

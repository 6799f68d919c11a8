#pragma once
// Routines for code that is not itself a scene component. They run on one
// host component, on the scene object "RoutineManager" that survives scene
// loads, so a scene change does not stop them. Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

// The host: a component with no members of its own.
class RoutineManagerHost : public Engine::Component {};

class RoutineManager {
public:
    // Creates the host when there is none in the running engine. The first
    // use of DoRoutine does this.
    static void Init();
    // Starts `routine` on the host (its first step runs at once) and returns
    // the handle another routine can wait on. A host that has been destroyed
    // is made again. Without a running engine the routine is dropped (logged)
    // and the handle is empty.
    static Engine::RoutineHandle DoRoutine(Engine::Routine routine);
    // When the host exists, stops that routine; otherwise nothing.
    static void StopRoutine(const Engine::RoutineHandle& routine);
    static void StopRoutineAll();
    // The host, or null.
    [[nodiscard]] static RoutineManagerHost* host() noexcept { return _RoutineManagerHost.get(); }

private:
    static Engine::Handle<RoutineManagerHost> _RoutineManagerHost;
};

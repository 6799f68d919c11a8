#pragma once
// The component that hosts the routines of the one-file loads and of
// SimpleLoader, on a scene object that survives scene loads; one per run.

#include "engine/Component.h"

namespace ServicesDetail {

class LoaderRoutineHost final : public Engine::Component {
public:
    // The host of this run, made on first use (needs a Runtime).
    [[nodiscard]] static LoaderRoutineHost& get();
};

} // namespace ServicesDetail

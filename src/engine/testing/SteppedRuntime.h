#pragma once
// For tests of every layer: a Runtime on a hand-stepped clock with an
// in-memory scene loader. step() advances the clock and runs one frame, so
// frame times, delays and routines are exact.
//
//     Engine::SteppedRuntime engine;
//     engine.loader->addEmptyScene("AlertScene");
//     engine.step(0.1);   // one frame of 0.1 s

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/testing/MemorySceneLoader.h"

#include <memory>

namespace Engine {

struct SteppedRuntime {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemorySceneLoader> loader = std::make_shared<MemorySceneLoader>();
    Runtime runtime;

    // A clock or loader given in `config` replaces the stepped one (then
    // `clock` or `loader` here is unused).
    explicit SteppedRuntime(RuntimeConfig config = {}) : runtime(withDefaults(std::move(config), clock, loader)) {}

    void step(double seconds = 0.1)
    {
        clock->advance(seconds);
        runtime.frame();
    }
    void steps(int count, double seconds = 0.1)
    {
        for (int i = 0; i < count; ++i)
            step(seconds);
    }

private:
    static RuntimeConfig withDefaults(RuntimeConfig config, const std::shared_ptr<ManualClock>& clock,
                                      const std::shared_ptr<MemorySceneLoader>& loader)
    {
        if (!config.clock)
            config.clock = clock;
        if (!config.sceneLoader)
            config.sceneLoader = loader;
        return config;
    }
};

} // namespace Engine

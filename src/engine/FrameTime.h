#pragma once
// Times of the current frame, as the Runtime computes them at its start.

#include <cstdint>

namespace Engine {

struct FrameTime {
    float deltaTime = 0.0f;               // seconds, scaled by timeScale, at most maximumDeltaTime * timeScale
    float unscaledDeltaTime = 0.0f;       // seconds of real time since the previous frame
    float timeScale = 1.0f;               // 0 pauses game time; set through Runtime::setTimeScale
    float fixedDeltaTime = 0.02f;         // seconds of game time per fixed physics step
    float maximumDeltaTime = 1.0f / 3.0f; // cap of one frame's game time; 0 means no cap
    double time = 0.0;                    // game time: sum of deltaTime
    double unscaledTime = 0.0;            // sum of unscaledDeltaTime
    double fixedTime = 0.0;               // game time reached by the fixed steps
    double realtimeSinceStartup = 0.0;    // seconds since the runtime was made, independent of timeScale
    std::uint64_t frameCount = 0;         // frames started; 1 during the first frame
};

} // namespace Engine

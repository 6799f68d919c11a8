#pragma once
// The runtime's running tweens, in the order they were made. The runtime
// steps them once per frame after the routines, each by the frame's scaled
// or unscaled time as it asks. Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Tween;

class TweenManager {
public:
    // Starts running `tween` (a null or ended one is ignored).
    void add(std::shared_ptr<Tween> tween);
    // Advances every running tween; completed and killed ones are dropped.
    void step(float deltaTime, float unscaledDeltaTime);

    // Ends every running tween that has `target` (a sequence when any tween
    // inside it has); with `complete` each is completed first. Returns how many.
    int kill(const void* target, bool complete = false);
    // complete() on every running tween that has `target`; returns how many.
    int complete(const void* target) { return kill(target, true); }
    // Ends every tween, completing none.
    void killAll();

    [[nodiscard]] bool isTweening(const void* target) const noexcept;
    [[nodiscard]] std::size_t activeCount() const noexcept;

private:
    std::vector<std::shared_ptr<Tween>> m_tweens;
};

} // namespace Engine

#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// The few engine, notification and dispatcher services the battle core calls,
// in one place: the main-thread dispatcher, notifications by name, mediator
// lookup, additive scene loading, the engine's frame time and time scale.

#include <any>
#include <functional>
#include <string_view>

namespace HotFix_Common::detail {

// Runs `action` on the main thread in the next dispatch, after every action
// queued before it (any thread).
void QueueOnMainThread(std::function<void()> action);
// Sends a notification on the calling thread.
void SendNotification(std::string_view name, std::any body = {});
[[nodiscard]] bool HasMediator(std::string_view name);
// Sends its close notification to the first registered battle load screen.
void SendLoadScreenClose();
// Loads a scene additively without callback and without loading screen.
void LoadSceneAdditiveAsync(std::string_view name);
// Seconds the last rendered frame took (scaled by the engine's time scale).
[[nodiscard]] float FrameTime();
void SetTimeScale(float scale);

} // namespace HotFix_Common::detail

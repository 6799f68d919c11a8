#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// The few engine, notification and dispatcher services the battle core calls,
// in one place: the main-thread dispatcher, notifications by name, mediator
// lookup, additive scene loading, the engine's frame time and time scale,
// the runtime's component registry and the log's lines held back during a load.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentRegistry;
class Runtime;
} // namespace Engine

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

// The registry of the component types `runtime` makes from templates.
[[nodiscard]] Engine::ComponentRegistry& ComponentsOf(Engine::Runtime& runtime);

// A line the log was given while its lines were held back.
struct HeldLogLine {
    std::string text;
    bool error = false;     // an error line
    bool shown = false;     // a warning or an error (prints are not shown in this build)
    std::int32_t level = 0; // the engine's level, for WriteHeldLine
};
// Runs `step` with the log's lines held back from the log; the lines, in order.
[[nodiscard]] std::vector<HeldLogLine> HoldLogLines(const std::function<void()>& step);
// Writes a held line to the log after all, at its own level.
void WriteHeldLine(const HeldLogLine& line);

} // namespace HotFix_Common::detail

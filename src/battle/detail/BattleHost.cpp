// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
#include "battle/detail/BattleHost.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "mvc/Facade.h"
#include "services/config/NotificationConfig.h"
#include "services/util/EngineTools.h"
#include "services/util/Loom.h"

#include <string>

namespace HotFix_Common::detail {

void QueueOnMainThread(std::function<void()> action) { Loom::QueueOnMainThread(std::move(action)); }

void SendNotification(std::string_view name, std::any body)
{
    // The view is copied into a string of its own, so the caller's text need not be
    // null-terminated.
    Mvc::Facade::getInstance().sendNotification(std::string(name), std::move(body));
}

bool HasMediator(std::string_view name) { return Mvc::Facade::getInstance().hasMediator(name); }

void SendLoadScreenClose()
{
    struct LoadScreen {
        std::string_view mediator;
        std::string_view close;
    };
    // The order matters: the loop stops at the first screen whose mediator is registered, so at
    // most one close notification is sent. With none registered, nothing is sent.
    const LoadScreen screens[] = {
        {NotificationConfig::Battle1V1LoadMediator_NAME, NotificationConfig::Battle1V1LoadMediator_CLOSE},
        {NotificationConfig::BattleLoadMediator_NAME, NotificationConfig::BattleLoadMediator_CLOSE},
        {NotificationConfig::Battle3V3LoadMediator_NAME, NotificationConfig::Battle3V3LoadMediator_CLOSE},
        {NotificationConfig::Battle2V2LoadMediator_NAME, NotificationConfig::Battle2V2LoadMediator_CLOSE},
    };
    for (const LoadScreen& screen : screens) {
        if (HasMediator(screen.mediator)) {
            SendNotification(screen.close);
            break;
        }
    }
}

void LoadSceneAdditiveAsync(std::string_view name)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime) {
        // Without an engine the request is logged and dropped; the caller gets no result to check.
        EngineTools::LogError("scene " + std::string(name) + " not loaded: no engine runs");
        return;
    }
    runtime->scenes().loadSceneAsync(std::string(name), Engine::LoadSceneMode::Additive);
}

float FrameTime()
{
    const Engine::Runtime* runtime = Engine::Runtime::current();
    // Without an engine the frame time is 0, so a clock that adds it up stands still.
    return runtime ? runtime->time().deltaTime : 0.0F;
}

void SetTimeScale(float scale)
{
    // A headless battle without an engine (tests, benchmarks) has no time scale.
    if (Engine::Runtime::current())
        EngineTools::setTimeScale(scale);
}

Engine::ComponentRegistry& ComponentsOf(Engine::Runtime& runtime) { return runtime.componentRegistry(); }

// Runs `step` at once on the calling thread and returns the log lines captured meanwhile, for
// WriteHeldLine() to write later. If `step` throws, the exception passes through and the captured
// lines are not returned.
std::vector<HeldLogLine> HoldLogLines(const std::function<void()>& step)
{
    // Declared outside the inner block because the lines must outlive the capture, which is
    // destroyed at the end of that block.
    std::vector<Engine::LogCapture::Line> captured;
    {
        Engine::LogCapture log;
        step();
        captured = log.lines();
    }
    std::vector<HeldLogLine> lines;
    lines.reserve(captured.size());
    // An Error line sets both flags, a Print line neither, and any other level just the second.
    // The level is also kept as a number so that it can be restored exactly.
    for (Engine::LogCapture::Line& line : captured)
        lines.push_back({std::move(line.text), line.level == Engine::LogLevel::Error,
                         line.level != Engine::LogLevel::Print, static_cast<std::int32_t>(line.level)});
    return lines;
}

void WriteHeldLine(const HeldLogLine& line)
{
    // Only the number and the text are used here. The number must be one that HoldLogLines()
    // stored, as the cast back to LogLevel does not check it.
    Engine::Log::write(static_cast<Engine::LogLevel>(line.level), line.text);
}

} // namespace HotFix_Common::detail

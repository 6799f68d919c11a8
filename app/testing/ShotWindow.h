#pragma once
// What the screen-shot tools do with their stepped window: a rendered frame
// of 1/60 s on the manual clock, the last frame drawn again and written to a
// PNG, a mouse press on an object's rectangle through the scripted input,
// and the client's screens in that window as a whole (Screens).

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/StartAppUI.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"
#include "runner/ScreenBattles.h"
#include "testing/BothInputs.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace ShotWindow {

inline bool Step(Engine::ManualClock& clock, Engine::Runtime& runtime)
{
    clock.advance(1.0 / 60.0);
    runtime.frame();
    return true;
}

// The first failure is kept in `fault`.
inline void Write(const Platform::Frontend& frontend, const std::string& file, std::string& fault)
{
    const int w = frontend.window().drawableWidth();
    const int h = frontend.window().drawableHeight();
    frontend.renderer().draw(frontend.renderer().lastDrawList(), w, h);
    if (!Platform::writePng(file, w, h, frontend.renderer().readScreen(w, h)) && fault.empty())
        fault = "the frame could not be written to " + file;
}

// Presses the mouse at the fraction `fx` of the object's width, in the middle
// of its height, for one frame, then lets go; false when it has no rectangle.
inline bool Press(Engine::Runtime& runtime, Engine::ScriptedInput& script, Engine::ManualClock& clock,
                  const std::string& name, float fx = 0.5F)
{
    Engine::GameObject* target = runtime.findObject(name);
    const auto* rect = target ? target->getComponent<Engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return false;
    const auto corners = rect->worldCorners();
    const float x = corners[0].x + (corners[2].x - corners[0].x) * fx;
    const float y = (corners[0].y + corners[2].y) / 2.0F;
    script.pointerDown(Engine::kMousePointerId, x, y);
    Step(clock, runtime);
    script.pointerUp(Engine::kMousePointerId, x, y);
    return true;
}

// Frames until the object `name` is shown, within a bound of wall time
// (what it waits for may be read off the main thread); false when it never is.
inline bool StepUntilShown(Engine::Runtime& runtime, Engine::ManualClock& clock, const char* name)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (runtime.findObject(name) == nullptr && std::chrono::steady_clock::now() < deadline)
        Step(clock, runtime);
    return runtime.findObject(name) != nullptr;
}

// Skips the start screen's intro with a click, when it still plays, and
// lets the splash logo run out; false when the start screen's button never comes.
inline bool PastIntro(Engine::Runtime& runtime, Engine::ScriptedInput& script, Engine::ManualClock& clock)
{
    if (runtime.findObject("IntroSkip") != nullptr && !Press(runtime, script, clock, "IntroSkip"))
        return false;
    return StepUntilShown(runtime, clock, "StartButton");
}

// The client's screens in the window, as the screen-shot tools drive them:
// the runtime on a manual clock with the window's input and a script's, the
// battles its screens start installed as the launcher's while it lives, and
// the first fault of the run kept in `fault`.
class Screens {
public:
    Screens(const Platform::Frontend& frontend, std::string& fault) : m_frontend(frontend), m_fault(fault)
    {
        Engine::RuntimeConfig config;
        frontend.install(config);
        config.input = std::make_shared<BothInputs>(config.input, m_script);
        config.clock = m_clock;
        m_runtime = std::make_unique<Engine::Runtime>(std::move(config));
        frontend.attach(*m_runtime);
        m_battles = std::make_shared<ClientScreens::ScreenBattles>(
            *m_runtime, ClientScreens::ScreenBattles::Config{},
            [clock = m_clock](Engine::Runtime& runtime) { return Step(*clock, runtime); });
        BattleLauncher::Install(m_battles);
    }
    ~Screens() { BattleLauncher::Install({}); }
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    Engine::Runtime& runtime() { return *m_runtime; }
    Engine::ScriptedInput& script() { return *m_script; }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Step(*m_clock, *m_runtime);
    }
    // Frames until `done`, within a generous bound of wall time (the start
    // and the lobby client work on threads of their own); whether it holds.
    bool until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            Step(*m_clock, *m_runtime);
        return done();
    }
    // The start scene, its frames until the assembly is read and five more,
    // then the intro skipped with a click and the splash logo run out;
    // whether the start screen shows.
    bool boot()
    {
        StartAppUI& start = ClientScreens::BuildStartScene(*m_runtime);
        until(
            [&] { return start.state() != StartAppUI::State::Booting && start.state() != StartAppUI::State::Reading; });
        frames(5);
        return start.state() == StartAppUI::State::Running && PastIntro(*m_runtime, *m_script, *m_clock);
    }
    // A click at the fraction `fx` of the object's width, in the middle of
    // its height, and two frames; false when it has no rectangle.
    bool click(const std::string& name, float fx = 0.5F)
    {
        if (!Press(*m_runtime, *m_script, *m_clock, name, fx))
            return false;
        frames(2);
        return true;
    }
    bool interactable(const std::string& name) const
    {
        Engine::GameObject* found = m_runtime->findObject(name);
        const auto* button = found ? found->getComponent<Engine::Button>() : nullptr;
        return button != nullptr && button->interactable();
    }
    void write(const std::string& file) { Write(m_frontend, file, m_fault); }

private:
    const Platform::Frontend& m_frontend;
    std::string& m_fault;
    std::shared_ptr<Engine::ManualClock> m_clock = std::make_shared<Engine::ManualClock>();
    std::shared_ptr<Engine::ScriptedInput> m_script = std::make_shared<Engine::ScriptedInput>();
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::shared_ptr<ClientScreens::ScreenBattles> m_battles;
};

} // namespace ShotWindow

#pragma once
// What the screen-shot tools do with their stepped window: a rendered frame
// of 1/60 s on the manual clock, the last frame drawn again and written to a
// PNG, and a mouse press on an object's rectangle through the scripted input.

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "platform/Frontend.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlWindow.h"

#include <chrono>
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

} // namespace ShotWindow

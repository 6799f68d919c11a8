#pragma once
// A stepped runtime with scripted input, an event system and an overlay
// canvas on an 800 x 600 screen, for tests of the UI controls.

#include "engine/GameObject.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>

struct UiTestScene {
    std::shared_ptr<Engine::ScriptedInput> script = std::make_shared<Engine::ScriptedInput>();
    Engine::SteppedRuntime engine{configWith(script)};
    Engine::Canvas* canvas = nullptr;

    UiTestScene()
    {
        engine.runtime.screen().setSize(800, 600);
        engine.runtime.createObject("events")->addComponent<Engine::EventSystem>();
        Engine::GameObject* root = engine.runtime.createObject("canvas");
        root->addComponent<Engine::RectTransform>();
        canvas = root->addComponent<Engine::Canvas>();
    }
    static Engine::RuntimeConfig configWith(std::shared_ptr<Engine::InputSource> source)
    {
        Engine::RuntimeConfig config;
        config.input = std::move(source);
        return config;
    }
    // An object of `width` x `height` whose bottom-left corner is at screen (x, y).
    Engine::GameObject* box(const std::string& name, float x, float y, float width, float height)
    {
        Engine::GameObject* o = engine.runtime.createObject(name, &canvas->transform());
        auto* rt = o->addComponent<Engine::RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setSizeDelta({width, height});
        rt->setAnchoredPosition({x, y});
        return o;
    }
    void click(float x, float y)
    {
        script->pointerDown(0, x, y);
        script->pointerUp(0, x, y);
        engine.step();
    }
};

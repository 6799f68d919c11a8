/*
 * These tests feed scripted pointer input to the event system and check which handlers it calls,
 * and in what order. Input is queued on the script and takes effect when the engine steps, so each
 * case alternates the two and then compares a log of events or the state of a widget. The cases go
 * from plain clicks and drags to buttons, toggles, a joystick and a slider, and end with several
 * event systems in one runtime, where only one may dispatch. Handlers that record write into a log
 * shared by the whole fixture.
 */
#include "engine/ui/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records every event it gets, with the pointer id.
struct Recorder : Engine::Component,
                  Engine::PointerDownHandler,
                  Engine::PointerUpHandler,
                  Engine::PointerClickHandler,
                  Engine::BeginDragHandler,
                  Engine::DragHandler,
                  Engine::EndDragHandler {
    // Not owned: it points at the fixture's log and must be set before the first event, since note
    // writes through it unchecked. EventFixture::recorder does both steps.
    std::vector<std::string>* log = nullptr;
    void note(const char* what, const Engine::PointerEventData& d)
    {
        // An entry reads like "card:down#3": object name, event, pointer id. Because all recorders
        // share one log, the order of events between objects is visible too.
        log->push_back(gameObject().name() + ":" + what + "#" + std::to_string(d.pointerId));
    }
    void onPointerDown(Engine::PointerEventData& d) override { note("down", d); }
    void onPointerUp(Engine::PointerEventData& d) override { note("up", d); }
    void onPointerClick(Engine::PointerEventData& d) override { note("click", d); }
    void onBeginDrag(Engine::PointerEventData& d) override { note("begin", d); }
    void onDrag(Engine::PointerEventData& d) override { note("drag", d); }
    void onEndDrag(Engine::PointerEventData& d) override { note("end", d); }
};

// Refuses hits in the left half of its rectangle (screen x below `limit`).
struct LeftHalfRefused : Engine::Component, Engine::RaycastFilter {
    float limit = 0.0f;
    bool isRaycastLocationValid(Engine::Vector2 screen, const Engine::Camera*) const override
    {
        // The limit itself is accepted: with limit 50, x = 49 is refused and x = 50 is a hit. A
        // refused hit goes on to whatever lies behind.
        return screen.x >= limit;
    }
};

// Builds an 800 by 600 screen with one event system and one canvas, driven by a scripted input
// source.
struct EventFixture : ::testing::Test {
    // Declared before the engine, because members are initialised in this order and the engine's
    // config takes the script.
    std::shared_ptr<Engine::ScriptedInput> script = std::make_shared<Engine::ScriptedInput>();
    Engine::SteppedRuntime engine{configWith(script)};
    // Static, since it runs while the fixture's members are still being initialised.
    static Engine::RuntimeConfig configWith(std::shared_ptr<Engine::InputSource> source)
    {
        Engine::RuntimeConfig config;
        config.input = std::move(source);
        return config;
    }
    std::vector<std::string> log;
    Engine::Canvas* canvas = nullptr;
    Engine::EventSystem* events = nullptr;

    void SetUp() override
    {
        engine.runtime.screen().setSize(800, 600);
        events = engine.runtime.createObject("events")->addComponent<Engine::EventSystem>();
        Engine::GameObject* root = engine.runtime.createObject("canvas");
        root->addComponent<Engine::RectTransform>();
        canvas = root->addComponent<Engine::Canvas>();
    }
    // A 100 x 100 image whose bottom-left corner is at screen (x, y).
    Engine::GameObject* panel(const std::string& name, float x, float y, Engine::Transform* parent = nullptr)
    {
        Engine::GameObject* o = engine.runtime.createObject(name, parent ? parent : &canvas->transform());
        auto* rt = o->addComponent<Engine::RectTransform>();
        // Anchors and pivot at the bottom-left corner make the anchored position the offset of the
        // panel's own corner. Under a parent it counts from the parent's corner instead of the
        // screen's.
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setSizeDelta({100, 100});
        if (parent)
            rt->setAnchoredPosition({x, y});
        else
            rt->setAnchoredPosition({x, y});
        o->addComponent<Engine::Image>();
        return o;
    }
    Recorder* recorder(Engine::GameObject* o)
    {
        auto* r = o->addComponent<Recorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(EventFixture, ClickGoesToTheTopmostGraphicsHandler)
{
    // Panels made later lie on top. These two overlap from 50 to 100 on both axes, so a press at
    // (60, 60) is inside both and only the later one may hear it.
    recorder(panel("below", 0, 0));
    Engine::GameObject* above = panel("above", 50, 50);
    recorder(above);
    script->pointerDown(0, 60, 60);
    engine.step();
    // The release is one pixel off the press, too little for a drag, so it still makes a click.
    script->pointerUp(0, 61, 60);
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"above:down#0", "above:up#0", "above:click#0"}));
    EXPECT_TRUE(events->isPointerOverGameObject(0)); // listed through its release frame
    engine.step();
    EXPECT_FALSE(events->isPointerOverGameObject(0));
    log.clear();

    // Released elsewhere, with no move before: up, but no click and no drag.
    script->pointerDown(0, 10, 10);
    engine.step();
    EXPECT_TRUE(events->isPointerOverGameObject(0));
    // The up event goes to the object that was pressed, although the pointer is far away from it
    // by now.
    script->pointerUp(0, 500, 500);
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"below:down#0", "below:up#0"}));
}

// The distance counts from the press at (50, 50). (55, 55) is about 7.1 away and stays a press,
// while (60, 50) is exactly 10 away and already starts the drag. Begin and the first drag event
// come in the same frame, and on release up comes before end.
TEST_F(EventFixture, DragBeginsOnlyPastTheThreshold)
{
    recorder(panel("card", 0, 0));
    events->setDragThreshold(10.0f);
    script->pointerDown(3, 50, 50);
    engine.step();
    script->pointerMove(3, 55, 55); // 7 pixels: still a press
    engine.step();
    EXPECT_EQ(log, (std::vector<std::string>{"card:down#3"}));
    script->pointerMove(3, 60, 50); // 10 pixels from the press
    engine.step();
    script->pointerMove(3, 300, 300); // off the graphic: the drag continues
    engine.step();
    script->pointerUp(3, 300, 300);
    engine.step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"card:down#3", "card:begin#3", "card:drag#3", "card:drag#3", "card:up#3",
                                        "card:end#3"})); // no click after a drag
}

// Two pointers are held at once and let go in the opposite order. Each release must find its own
// press, so pointer 1 clicks "right" while pointer 0 still holds "left".
TEST_F(EventFixture, PointersAreTrackedByIdIndependently)
{
    recorder(panel("left", 0, 0));
    recorder(panel("right", 300, 0));
    script->pointerDown(0, 10, 10);
    script->pointerDown(1, 310, 10);
    engine.step();
    script->pointerUp(1, 310, 10);
    engine.step();
    script->pointerUp(0, 10, 10);
    engine.step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"left:down#0", "right:down#1", "right:up#1", "right:click#1", "left:up#0",
                                        "left:click#0"}));
}

TEST_F(EventFixture, RefusedHitsAndNonTargetsFallThrough)
{
    struct Case {
        const char* name;
        float x;
        const char* clicked;
    };
    recorder(panel("back", 0, 0));
    // Covers the back panel completely, so "back" can hear a click only when "front" lets it
    // through.
    Engine::GameObject* front = panel("front", 0, 0);
    recorder(front);
    front->addComponent<LeftHalfRefused>()->limit = 50.0f;
    const Case cases[] = {{"refused left half", 20, "back"}, {"accepted right half", 80, "front"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Press and release are queued within one frame and are both handled by the single step:
        // down, up and click. The click is therefore entry 2 of the log.
        script->pointerDown(0, c.x, 10);
        script->pointerUp(0, c.x, 10);
        engine.step();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[2], std::string(c.clicked) + ":click#0");
    }
    // Not a ray-cast target, and a group that blocks nothing: both ignored.
    front->getComponent<Engine::Image>()->setRaycastTarget(false);
    log.clear();
    script->pointerDown(0, 80, 10);
    script->pointerUp(0, 80, 10);
    engine.step();
    EXPECT_EQ(log.at(2), "back:click#0");
    // The group sits on the canvas and so applies to both panels beneath it. There is no camera in
    // this case, so no world object can take the click instead.
    canvas->gameObject().addComponent<Engine::CanvasGroup>()->blocksRaycasts = false;
    log.clear();
    script->pointerDown(0, 80, 10);
    script->pointerUp(0, 80, 10);
    engine.step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventFixture, ButtonsTogglesAndTheWorldFallback)
{
    int clicks = 0;
    auto* button = panel("button", 0, 0)->addComponent<Engine::Button>();
    button->addListener([&] { ++clicks; });
    auto* group = engine.runtime.createObject("group")->addComponent<Engine::ToggleGroup>();
    auto* a = panel("a", 200, 0)->addComponent<Engine::Toggle>();
    auto* b = panel("b", 400, 0)->addComponent<Engine::Toggle>();
    a->setGroup(group);
    b->setGroup(group);
    a->setIsOn(true);
    script->pointerDown(0, 10, 10);
    script->pointerUp(0, 10, 10);
    engine.step();
    EXPECT_EQ(clicks, 1);
    // The button still lies under the pointer, but a button that isn't interactable doesn't call
    // its listener.
    button->setInteractable(false);
    script->pointerDown(0, 10, 10);
    script->pointerUp(0, 10, 10);
    engine.step();
    EXPECT_EQ(clicks, 1);
    // Switching b on switches a off, because both belong to the same group.
    script->pointerDown(0, 410, 10);
    script->pointerUp(0, 410, 10);
    engine.step();
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    b->setIsOn(false); // the group keeps one on
    EXPECT_TRUE(b->isOn());

    // Nothing of the UI under the pointer: the world object under it takes the click.
    auto* camera = engine.runtime.createObject("camera")->addComponent<Engine::Camera>();
    camera->setOrthographic(true);
    camera->setMain(true);
    // The camera looks along z at the origin, where the unit stands, so the unit appears at the
    // screen centre, away from the button and the toggles.
    camera->transform().setPosition({0, 0, -10});
    auto* unit = engine.runtime.createObject("unit")->addComponent<Engine::SpriteRenderer>();
    unit->setSprite(Engine::Sprite::Create(std::make_shared<Engine::Texture>("u", 100, 100)));
    recorder(&unit->gameObject());
    script->pointerDown(0, 400, 300); // the screen centre
    script->pointerUp(0, 400, 300);
    engine.step();
    // The earlier clicks left no entries, since the button and the toggles carry no recorder.
    EXPECT_EQ(log, (std::vector<std::string>{"unit:down#0", "unit:up#0", "unit:click#0"}));
    EXPECT_TRUE(events->isPointerOverGameObject(Engine::kMousePointerId)); // the mouse rests at (0, 0), on the button
    script->pointerMove(Engine::kMousePointerId, 400, 300);
    engine.step();
    EXPECT_FALSE(events->isPointerOverGameObject(Engine::kMousePointerId)); // a world object is no UI
}

// The value is the offset from the centre divided by the radius, with its length limited to 1.
// With radius 20, moving 10 to the right gives 0.5, and moving 100 up gives 1 instead of 5.
TEST_F(EventFixture, JoystickValueFollowsTheDragWithinItsRadius)
{
    Engine::GameObject* pad = panel("pad", 0, 0); // 100 x 100, pivot at its bottom-left corner
    auto* stick = pad->addComponent<Engine::Joystick>();
    stick->setRadius(20.0f);
    // With dynamic placement its base and knob show only while it is held.
    Engine::GameObject* base = engine.runtime.createObject("Base", &pad->transform());
    Engine::GameObject* knob = engine.runtime.createObject("Knob", &pad->transform());
    stick->setBase(base->addComponent<Engine::RectTransform>());
    stick->setKnob(knob->addComponent<Engine::RectTransform>());
    EXPECT_TRUE(base->activeSelf() && knob->activeSelf()) << "a fixed joystick always shows";
    stick->setDynamic(true);
    EXPECT_FALSE(base->activeSelf() || knob->activeSelf());
    std::vector<Engine::Vector2> values;
    stick->addListener([&](Engine::Vector2 v) { values.push_back(v); });
    // With no threshold the press itself already counts as a drag, so the joystick is held before
    // the pointer has moved.
    events->setDragThreshold(0.0f);
    script->pointerDown(0, 50, 50); // dynamic: the centre moves here
    engine.step();
    EXPECT_TRUE(stick->isDragging());
    EXPECT_EQ(stick->center(), (Engine::Vector2{50, 50}));
    EXPECT_TRUE(base->activeSelf() && knob->activeSelf());
    EXPECT_EQ(base->getComponent<Engine::RectTransform>()->anchoredPosition(), (Engine::Vector2{50, 50}));
    EXPECT_TRUE(values.empty()); // still zero
    script->pointerMove(0, 60, 50);
    engine.step();
    EXPECT_EQ(stick->value(), (Engine::Vector2{0.5f, 0}));
    script->pointerMove(0, 50, 150); // beyond the radius: length 1
    engine.step();
    EXPECT_NEAR(stick->value().y, 1.0f, 1e-6f);
    script->pointerUp(0, 50, 150);
    engine.step();
    EXPECT_FALSE(stick->isDragging());
    EXPECT_EQ(stick->value(), (Engine::Vector2{0, 0}));
    // One call per change: (0.5, 0), then full up, then back to zero on release. The press changed
    // nothing and so was not reported.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_FALSE(base->activeSelf() || knob->activeSelf()) << "hidden again once released";
}

// The slider maps its width from 100 to 200 onto the range 0 to 10, so x = 125 gives 2.5 and x =
// 190 gives 9. Change listeners hear every new value, while release listeners hear the final one
// once, when the pointer lets go.
TEST_F(EventFixture, SliderFollowsPressAndDrag)
{
    auto* slider = panel("slider", 100, 0)->addComponent<Engine::Slider>(); // x from 100 to 200
    slider->setRange(0.0f, 10.0f);
    std::vector<float> heard;
    std::vector<float> released;
    slider->addListener([&](float v) { heard.push_back(v); });
    slider->addReleaseListener([&](float v) { released.push_back(v); });
    script->pointerDown(0, 125, 50);
    engine.step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    script->pointerMove(0, 190, 50);
    engine.step();
    EXPECT_FLOAT_EQ(slider->value(), 9.0f);
    script->pointerMove(0, 400, 50); // past the end: the maximum
    engine.step();
    EXPECT_TRUE(released.empty()) << "still held";
    script->pointerUp(0, 400, 50); // released off the slider: still its release
    engine.step();
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 9.0f, 10.0f}));
    EXPECT_EQ(released, (std::vector<float>{10.0f}));

    // A press without a drag is released once too; a removed listener hears nothing.
    const int removed = slider->addReleaseListener([&](float) { released.push_back(-1.0f); });
    slider->removeReleaseListener(removed);
    script->pointerDown(0, 150, 50);
    engine.step();
    script->pointerUp(0, 150, 50);
    engine.step();
    // The press at x = 150 set the value to 5, which the release reports. An entry of -1 would
    // mean that the removed listener was still called.
    EXPECT_EQ(released, (std::vector<float>{10.0f, 5.0f}));
}

// An additive screen brings its own event system beside the scene's; one
// click must still reach its handlers once.
TEST_F(EventFixture, OnlyTheCurrentEventSystemDispatches)
{
    engine.loader->addScene(
        "AlertScene", {{"objects", {{{"name", "EventSystem"}, {"components", {{{"type", "Engine.EventSystem"}}}}}}}});
    engine.runtime.scenes().loadSceneAsync("AlertScene", Engine::LoadSceneMode::Additive);
    // The load is asynchronous; after this step the scene's objects can be found.
    engine.step();
    // The fixture's own system is on an object called "events", so this name finds the one from
    // the added scene.
    Engine::GameObject* alertObject = engine.runtime.findObject("EventSystem");
    ASSERT_NE(alertObject, nullptr);
    auto* alertEvents = alertObject->getComponent<Engine::EventSystem>();
    ASSERT_NE(alertEvents, nullptr);
    recorder(panel("button", 0, 0));
    // Clears the log first and returns a copy of it, so each call gives the events of just one
    // click. If two systems dispatched, every event would appear twice.
    const auto click = [&] {
        log.clear();
        script->pointerDown(0, 50, 50);
        script->pointerUp(0, 50, 50);
        engine.step();
        return log;
    };
    const std::vector<std::string> once{"button:down#0", "button:up#0", "button:click#0"};

    EXPECT_EQ(engine.runtime.currentEventSystem(), events) << "the first enabled";
    EXPECT_FALSE(alertEvents->isCurrent());
    EXPECT_EQ(click(), once);

    // The scene's system off: the screen's takes over; back on, it waits its turn.
    events->setEnabled(false);
    // The change of current system shows at once, without a step.
    EXPECT_TRUE(alertEvents->isCurrent());
    EXPECT_EQ(click(), once);
    events->setEnabled(true);
    EXPECT_TRUE(alertEvents->isCurrent());
    EXPECT_EQ(click(), once);

    // The screen unloaded: the scene's system dispatches again.
    engine.runtime.scenes().unloadSceneAsync("AlertScene");
    // The unload is complete after this step, and the added scene's system goes with it, so
    // alertEvents must not be used from here on.
    engine.step();
    EXPECT_EQ(engine.runtime.currentEventSystem(), events);
    EXPECT_EQ(click(), once);
}

// A handler that switches the current system off hands over only from the next frame.
TEST_F(EventFixture, AHandoverWithinAFrameDispatchesNothingTwice)
{
    auto* second = engine.runtime.createObject("events 2")->addComponent<Engine::EventSystem>();
    int clicks = 0;
    auto* button = panel("button", 0, 0)->addComponent<Engine::Button>();
    button->addListener([&] {
        ++clicks;
        events->setEnabled(false);
    });
    script->pointerDown(0, 50, 50);
    script->pointerUp(0, 50, 50);
    engine.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(second->isCurrent());
    // The second system now handles a press of its own, which brings the count to 2. The listener
    // switches off the first system again, which is already off.
    script->pointerDown(0, 50, 50);
    script->pointerUp(0, 50, 50);
    engine.step();
    EXPECT_EQ(clicks, 2);
}

} // namespace

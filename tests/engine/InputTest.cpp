/*
 * Feeds scripted pointer, key, text and window events to a runtime and checks what the input and
 * screen state show frame by frame. Events queue on the script until a step takes them in, so the
 * order is always queue, step, check. Down and up flags last for one frame, while held state stays
 * until the release. The last test stands apart: it checks that a seeded random source repeats.
 */
#include "engine/input/Input.h"
#include "engine/Component.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are built in the order they are declared, so the script must stay above the engine,
// whose configuration takes it.
struct InputFixture : ::testing::Test {
    std::shared_ptr<Engine::ScriptedInput> script = std::make_shared<Engine::ScriptedInput>();
    Engine::SteppedRuntime engine{configWith(script)};
    // Static because it runs while the fixture's members are still being initialised, so it can't
    // lean on the fixture's own state.
    static Engine::RuntimeConfig configWith(std::shared_ptr<Engine::InputSource> source)
    {
        Engine::RuntimeConfig config;
        config.input = std::move(source);
        return config;
    }
    Engine::Input& input() { return engine.runtime.input(); }
};

// Reads the input state inside update, after the frame's first step.
struct Reader : Engine::Component {
    bool mouseDown = false;
    // Overwritten on every update, so the value seen after a step belongs to that frame: true on
    // the press, false on the next step although the button is still held.
    void update() override { mouseDown = gameObject().runtime().input().getMouseButtonDown(); }
};

TEST_F(InputFixture, InputIsTheFramesFirstStep)
{
    Reader* reader = engine.runtime.createObject("reader")->addComponent<Reader>();
    script->pointerDown(Engine::kMousePointerId, 5, 6);
    engine.step();
    EXPECT_TRUE(reader->mouseDown);
    engine.step();
    EXPECT_FALSE(reader->mouseDown);
}

TEST_F(InputFixture, PointersAreDownHeldAndUpForOneFrameEach)
{
    // The touch is queued before the mouse and so comes first in pointers(). The mouse is listed
    // too but not counted as a touch, hence two pointers and a touch count of 1.
    script->pointerDown(3, 10, 20);
    script->pointerDown(Engine::kMousePointerId, 1, 2);
    engine.step();
    ASSERT_EQ(input().pointers().size(), 2u);
    EXPECT_EQ(input().pointers()[0].id, 3);
    EXPECT_EQ(input().touchCount(), 1);
    EXPECT_TRUE(input().pointer(3)->downThisFrame);
    EXPECT_EQ(input().pointer(3)->phase, Engine::PointerPhase::Began);
    EXPECT_TRUE(input().getMouseButtonDown());

    // From (10, 20) to (15, 18) the delta is (5, -2), while pressX stays at the 10 where the touch
    // began. The mouse sent no event, so it is held and Stationary.
    script->pointerMove(3, 15, 18);
    engine.step();
    const Engine::Pointer* p = input().pointer(3);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->downThisFrame);
    EXPECT_EQ(p->phase, Engine::PointerPhase::Moved);
    EXPECT_FLOAT_EQ(p->deltaX, 5.0f);
    EXPECT_FLOAT_EQ(p->deltaY, -2.0f);
    EXPECT_FLOAT_EQ(p->pressX, 10.0f);
    EXPECT_TRUE(input().getMouseButton());
    EXPECT_FALSE(input().getMouseButtonDown());
    EXPECT_EQ(input().pointer(Engine::kMousePointerId)->phase, Engine::PointerPhase::Stationary);

    script->pointerUp(3, 16, 18);
    engine.step();
    // A released pointer stays listed for the frame of its release so that readers can see the
    // Ended phase; the following step drops it. Code holding a pointer id must expect null from
    // then on.
    ASSERT_NE(input().pointer(3), nullptr);
    EXPECT_TRUE(input().pointer(3)->upThisFrame);
    EXPECT_EQ(input().pointer(3)->phase, Engine::PointerPhase::Ended);
    engine.step();
    EXPECT_EQ(input().pointer(3), nullptr);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputFixture, ATapWithinOneFrameIsBothDownAndUp)
{
    // Both events fall before one step. The press must not be lost to the release, or a quick tap
    // would go unseen.
    script->pointerDown(0, 4, 4);
    script->pointerUp(0, 4, 4);
    engine.step();
    const Engine::Pointer* p = input().pointer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->downThisFrame);
    EXPECT_TRUE(p->upThisFrame);
    // Moves and releases of an unknown pointer change nothing.
    script->pointerMove(7, 1, 1);
    script->pointerUp(7, 1, 1);
    // This step also drops the finished tap of pointer 0, so the list is fully empty.
    engine.step();
    EXPECT_TRUE(input().pointers().empty());
}

TEST_F(InputFixture, KeysBackTextResizeAndQuit)
{
    struct Case {
        const char* name;
        Engine::KeyCode key;
        bool back;
    };
    const Case cases[] = {{"back key", Engine::KeyCode::Back, true},
                          {"escape", Engine::KeyCode::Escape, true},
                          {"letter", static_cast<Engine::KeyCode>('a'), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script->keyDown(c.key);
        engine.step();
        EXPECT_TRUE(input().getKeyDown(c.key));
        EXPECT_TRUE(input().getKey(c.key));
        EXPECT_EQ(input().backPressed(), c.back);
        script->keyDown(c.key); // a repeat is no new press
        engine.step();
        EXPECT_FALSE(input().getKeyDown(c.key));
        EXPECT_TRUE(input().getKey(c.key));
        // Releasing the key leaves nothing held for the next case, since all cases share one
        // input.
        script->keyUp(c.key);
        engine.step();
        EXPECT_TRUE(input().getKeyUp(c.key));
        EXPECT_FALSE(input().getKey(c.key));
    }
    // Text events of one frame are joined in the order they came; the next step starts with an
    // empty string.
    script->text("中文");
    script->text("a");
    script->resize(800, 600);
    engine.step();
    EXPECT_EQ(input().inputString(), "中文a");
    EXPECT_EQ(engine.runtime.screen().width(), 800);
    EXPECT_FLOAT_EQ(engine.runtime.screen().aspect(), 800.0f / 600.0f);
    EXPECT_FALSE(engine.runtime.screen().quitRequested());
    script->quit();
    engine.step();
    EXPECT_TRUE(input().inputString().empty());
    EXPECT_TRUE(engine.runtime.screen().quitRequested());
}

TEST(PresentationRandomTest, SeededSequencesRepeatAndStayInRange)
{
    Engine::PresentationRandom a(42);
    Engine::PresentationRandom b(42);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.range(-2.0f, 3.0f);
        // Both sources must be asked for the same ranges in the same order, or their sequences
        // would drift apart.
        EXPECT_EQ(f, b.range(-2.0f, 3.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const int n = a.range(5, 9);
        EXPECT_EQ(n, b.range(5, 9));
        EXPECT_GE(n, 5);
        // The integer range leaves out its upper end, so range(5, 9) gives 5 to 8, while the float
        // check accepts the upper end itself.
        EXPECT_LT(n, 9);
    }
    // An empty integer range returns its lower end.
    EXPECT_EQ(a.range(4, 4), 4);
}

} // namespace

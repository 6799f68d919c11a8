/*
 * Steps a runtime by chosen clock amounts and checks what each frame does to game time, fixed
 * steps, teardown and lookup by name. The tests build their own SteppedRuntime on the stack, so it
 * is gone before the next test starts; that matters because a second Runtime throws while one is
 * current.
 */
#include "TestComponents.h"

#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct FixedCounter : Engine::Component {
    int fixed = 0;
    int frames = 0;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++frames; }
};

TEST(RuntimeTest, FrameTimesFollowTheClockAndTimeScale)
{
    Engine::SteppedRuntime engine;
    engine.step(0.25);
    // The reference is taken once and read again after later steps, so the runtime has to update
    // this same object in place.
    const Engine::FrameTime& t = engine.runtime.time();
    EXPECT_EQ(t.frameCount, 1u);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.25f);

    engine.runtime.setTimeScale(0.5f);
    engine.step(0.25);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.25f);
    // Game time sums the scaled frames, 0.25 + 0.25 * 0.5 = 0.375, while the unscaled sum is 0.5.
    EXPECT_DOUBLE_EQ(t.time, 0.375);
    EXPECT_DOUBLE_EQ(t.unscaledTime, 0.5);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup, 0.5);

    engine.runtime.setTimeScale(0.0f);
    engine.step(1.0);
    EXPECT_DOUBLE_EQ(t.time, 0.375) << "paused";
    EXPECT_THROW(engine.runtime.setTimeScale(-1.0f), std::invalid_argument);
}

TEST(RuntimeTest, LongFrameIsCappedInGameTimeOnly)
{
    Engine::SteppedRuntime engine;
    engine.step(2.0);
    EXPECT_FLOAT_EQ(engine.runtime.time().deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine.runtime.time().unscaledDeltaTime, 2.0f);
}

TEST(RuntimeTest, FixedStepsCatchUpWithGameTime)
{
    Engine::RuntimeConfig config;
    config.fixedDeltaTime = 0.05f;
    Engine::SteppedRuntime engine(config);
    auto* counter = engine.runtime.createObject("F")->addComponent<FixedCounter>();
    engine.step(0.125); // 2 steps (0.05, 0.10), remainder 0.025
    EXPECT_EQ(counter->fixed, 2);
    engine.step(0.03); // reaches 0.155: one more
    EXPECT_EQ(counter->fixed, 3);
    // Game time is now 0.165, short of the next fixed step at 0.20, so only the frame count rises.
    engine.step(0.01);
    EXPECT_EQ(counter->fixed, 3);
    EXPECT_EQ(counter->frames, 3);
}

TEST(RuntimeTest, OnlyOneRuntimeAtATime)
{
    Engine::SteppedRuntime engine;
    EXPECT_EQ(Engine::Runtime::current(), &engine.runtime);
    EXPECT_THROW(Engine::Runtime{}, std::logic_error);
    EXPECT_TRUE(engine.runtime.isMainThread());
}

TEST(RuntimeTest, ShutdownDestroysEverythingWithCallbacks)
{
    // Declared outside the inner block because the recorders still write to it while the runtime
    // is being destroyed.
    std::vector<std::string> journal;
    {
        Engine::SteppedRuntime engine;
        auto* kept = engine.runtime.createObject("Kept");
        kept->dontDestroyOnLoad();
        kept->addComponent<EngineTest::Recorder>(journal, "kept");
        engine.runtime.createObject("Plain")->addComponent<EngineTest::Recorder>(journal, "plain");
        // Drops what creation recorded, leaving only the teardown callbacks to compare.
        journal.clear();
    }
    // "Kept" was created first but goes last: persistent objects outlive the ordinary scene's
    // objects during shutdown.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"plain.onDisable", "plain.onDestroy", "kept.onDisable", "kept.onDestroy"}));
    EXPECT_EQ(Engine::Runtime::current(), nullptr);
}

TEST(RuntimeTest, FindObjectSeesActiveObjectsOfEveryScene)
{
    Engine::SteppedRuntime engine;
    auto* kept = engine.runtime.createObject("Kept");
    kept->dontDestroyOnLoad();
    auto* hidden = engine.runtime.createObject("Hidden");
    hidden->setActive(false);
    auto* nested = engine.runtime.createObject("Nested", &engine.runtime.createObject("Holder")->transform());
    EXPECT_EQ(engine.runtime.findObject("Kept"), kept);
    EXPECT_EQ(engine.runtime.findObject("Nested"), nested);
    EXPECT_EQ(engine.runtime.findObject("Hidden"), nullptr);
    EXPECT_EQ(engine.runtime.findObject("Nobody"), nullptr);
}

} // namespace

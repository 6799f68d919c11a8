#include "engine/FrameLimiter.h"
#include "engine/Clock.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A limiter on a stepped clock whose sleep moves the clock on by what was
// asked plus `oversleep`, recording each request.
struct Paced {
    Engine::ManualClock clock;
    std::vector<double> sleeps;
    double oversleep = 0.0;
    Engine::FrameLimiter limiter{clock, [this](double s) {
                                     sleeps.push_back(s);
                                     clock.advance(s + oversleep);
                                 }};
    // One frame that takes `work` seconds, then the limiter's wait.
    void frame(double work, double fps)
    {
        clock.advance(work);
        limiter.wait(fps);
    }
};

TEST(FrameLimiterTest, QuickFramesAreHeldToTheRate)
{
    struct Case {
        const char* name;
        double fps;
        double work;      // seconds each frame takes
        double oversleep; // seconds each sleep runs over
    };
    const Case cases[] = {
        {"60 a second, 2 ms frames", 60.0, 0.002, 0.0},
        {"30 a second, no work", 30.0, 0.0, 0.0},
        {"60 a second, a sleep 3 ms over each time", 60.0, 0.002, 0.003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paced p;
        p.oversleep = c.oversleep;
        p.frame(c.work, c.fps); // the first frame's end sets the schedule
        const double anchor = p.clock.realtime();
        const int frames = 120;
        for (int i = 0; i < frames; ++i)
            p.frame(c.work, c.fps);
        EXPECT_EQ(p.sleeps.size(), static_cast<std::size_t>(frames));
        // Frame starts lie one period apart: 120 frames on, 120 periods
        // passed, and the last sleep's overrun.
        EXPECT_NEAR(p.clock.realtime() - anchor, frames / c.fps + c.oversleep, 1e-9);
        // An overslept wait is made up by the next one.
        EXPECT_NEAR(p.sleeps.back(), 1.0 / c.fps - c.work - c.oversleep, 1e-9);
    }
}

TEST(FrameLimiterTest, LateFramesAreMadeUpOrStartANewSchedule)
{
    const double period = 1.0 / 50.0;
    Paced p;
    p.frame(0.0, 50.0);
    const double start = p.clock.realtime();

    // 5 ms over its period: no wait, and the next frame is due a period
    // after this one was, not after it ended.
    p.frame(period + 0.005, 50.0);
    EXPECT_TRUE(p.sleeps.empty());
    p.frame(0.001, 50.0);
    ASSERT_EQ(p.sleeps.size(), 1u);
    EXPECT_NEAR(p.sleeps[0], period - 0.005 - 0.001, 1e-9);
    EXPECT_NEAR(p.clock.realtime() - start, 2 * period, 1e-9);

    // Half a second late: no burst of unpaced frames to catch up, the
    // schedule starts again where the late frame ended.
    p.frame(0.5, 50.0);
    EXPECT_EQ(p.sleeps.size(), 1u);
    const double restart = p.clock.realtime();
    p.frame(0.001, 50.0);
    ASSERT_EQ(p.sleeps.size(), 2u);
    EXPECT_NEAR(p.sleeps[1], period - 0.001, 1e-9);
    EXPECT_NEAR(p.clock.realtime() - restart, period, 1e-9);
}

TEST(FrameLimiterTest, NoRateWaitsNothingAndAChangedRateTakesTheNextFrame)
{
    Paced p;
    for (const double fps :
         {0.0, -30.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        p.frame(0.001, fps);
        p.frame(0.001, fps);
    }
    EXPECT_TRUE(p.sleeps.empty());

    p.frame(0.0, 20.0);
    p.frame(0.0, 20.0);
    p.frame(0.0, 40.0);
    EXPECT_EQ(p.sleeps, (std::vector<double>{1.0 / 20.0, 1.0 / 40.0}));
}

TEST(FrameLimiterTest, TheRuntimeKeepsTheTargetAndNeverWaitsItself)
{
    Engine::SteppedRuntime engine;
    EXPECT_EQ(engine.runtime.targetFrameRate(), 0); // the platform's rate
    engine.runtime.setTargetFrameRate(60);
    EXPECT_EQ(engine.runtime.targetFrameRate(), 60);
    const double before = engine.clock->realtime();
    engine.runtime.frame();
    engine.runtime.frame();
    EXPECT_EQ(engine.clock->realtime(), before);
}

} // namespace

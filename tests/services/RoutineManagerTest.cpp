#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/util/RoutineManager.h"

namespace {

Engine::Routine ticking(int& ticks)
{
    for (;;) {
        ++ticks;
        co_await Engine::nextFrame;
    }
}

Engine::Routine waitThenMark(float seconds, bool& done)
{
    co_await Engine::WaitForSeconds{seconds};
    done = true;
}

class RoutineManagerTest : public ServicesTest::EngineFixture {};

TEST_F(RoutineManagerTest, RunsRoutinesOnAPersistentHost)
{
    bool done = false;
    Engine::RoutineHandle handle = RoutineManager::DoRoutine(waitThenMark(0.5f, done));
    ASSERT_NE(RoutineManager::host(), nullptr);
    EXPECT_EQ(RoutineManager::host()->gameObject().name(), "RoutineManager");
    EXPECT_TRUE(RoutineManager::host()->gameObject().scene()->isPersistent());

    engine->loader->addEmptyScene("Next");
    runtime().scenes().loadSceneAsync("Next", Engine::LoadSceneMode::Single);
    step(0.25); // the scene change happens meanwhile
    EXPECT_FALSE(done);
    step(0.25);
    EXPECT_TRUE(done);
    EXPECT_TRUE(handle.done());
}

TEST_F(RoutineManagerTest, StopsOneOrAll)
{
    int a = 0, b = 0;
    Engine::RoutineHandle first = RoutineManager::DoRoutine(ticking(a));
    RoutineManager::DoRoutine(ticking(b));
    step();
    RoutineManager::StopRoutine(first);
    step();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    RoutineManager::StopRoutineAll();
    step();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineManagerTest, ADestroyedHostIsMadeAgainOnTheNextUse)
{
    int ticks = 0;
    RoutineManager::DoRoutine(ticking(ticks));
    RoutineManager::host()->gameObject().destroy();
    step();
    EXPECT_EQ(RoutineManager::host(), nullptr);
    RoutineManager::StopRoutineAll(); // nothing to stop, no host made
    EXPECT_EQ(RoutineManager::host(), nullptr);
    const int before = ticks;
    RoutineManager::DoRoutine(ticking(ticks));
    EXPECT_NE(RoutineManager::host(), nullptr);
    step();
    EXPECT_EQ(ticks, before + 2);
}

TEST(RoutineManagerWithoutEngineTest, RoutineIsDroppedWithALogLine)
{
    Engine::LogCapture log;
    int ticks = 0;
    EXPECT_FALSE(RoutineManager::DoRoutine(ticking(ticks)).valid());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "routine dropped"), 1);
}

} // namespace

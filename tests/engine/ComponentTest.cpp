/*
 * Drives components through stepped frames and checks which hooks run, in what order and how
 * often. The Recorder component writes its label and hook name into a journal that the test
 * compares, while Counter keeps numbers. Some hooks run inside the call that causes them, such as
 * awake in addComponent; others wait for a step. Destruction is merely marked by destroy() and
 * carried out at the end of the next step, so many tests look at the state both before and after
 * it. Handles show whether the target is still there once raw pointers may no longer be used.
 */
#include "TestComponents.h"

#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <functional>

using EngineTest::Counter;
using EngineTest::Recorder;
using Strings = std::vector<std::string>;

namespace {

class ComponentTest : public ::testing::Test {
protected:
    Strings journal; // before the runtime: its shutdown still writes here
    Engine::SteppedRuntime engine;

    Engine::GameObject* make(const char* name, Engine::Transform* parent = nullptr)
    {
        return engine.runtime.createObject(name, parent);
    }
};

TEST_F(ComponentTest, LifecycleRunsInOrderAcrossFrames)
{
    Engine::GameObject* object = make("A");
    object->addComponent<Recorder>(journal, "a");
    // Both hooks run inside addComponent, before any frame; start waits for the first step.
    EXPECT_EQ(journal, (Strings{"a.awake", "a.onEnable"}));

    journal.clear();
    engine.step(0.02); // one fixed step of 0.02 s
    EXPECT_EQ(journal, (Strings{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));

    journal.clear();
    object->destroy();
    EXPECT_TRUE(journal.empty()) << "destroy is deferred";
    // A step of zero time runs no fixed step, which is why fixedUpdate is missing below. The
    // marked object still gets its update and lateUpdate in the frame that removes it.
    engine.step(0.0);
    EXPECT_EQ(journal, (Strings{"a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}));
}

TEST_F(ComponentTest, DestroyIsDeferredToTheEndOfTheFrame)
{
    Engine::GameObject* victim = make("Victim");
    auto* counter = victim->addComponent<Counter>();
    // After the second step the raw counter pointer dangles, so from there on the test asks the
    // handle alone.
    Engine::Handle<Counter> handle(counter);

    // A component updated before the victim destroys it during update.
    struct Killer : Engine::Component {
        // A handle rather than a pointer, because the killer goes on living after its target. It
        // is empty in the first frame, so update does nothing then.
        Engine::Handle<Engine::GameObject> target;
        bool sawTargetAfterDestroy = false;
        void update() override
        {
            if (auto* t = target.get()) {
                t->destroy();
                // Evaluated in the same update, right after destroy: the target must be marked and
                // still reachable at once.
                sawTargetAfterDestroy = target.alive() && t->isPendingDestroy();
            }
        }
    };
    auto* killer = make("Killer")->addComponent<Killer>();
    engine.step();
    EXPECT_EQ(counter->updates, 1);
    killer->target = victim;
    engine.step(); // the killer destroys the victim in its update
    EXPECT_TRUE(killer->sawTargetAfterDestroy) << "still reachable until the end of the frame";
    // The object was destroyed, yet the handle to its component is dead too: components go with
    // their object.
    EXPECT_FALSE(handle.alive());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(engine.runtime.findObject("Victim"), nullptr);
}

TEST_F(ComponentTest, DestroyedRequesterIgnoresItsLateArrival)
{
    // The convention of asynchronous arrivals: the callback holds a handle and
    // changes nothing once its requester is gone.
    Engine::GameObject* requester = make("Requester");
    auto* counter = requester->addComponent<Counter>();
    int applied = 0;
    // The handle is captured by value and looked up at each arrival. A captured Counter pointer
    // would dangle by the third call.
    std::function<void(int)> arrival = [&applied, self = Engine::Handle<Counter>(counter)](int value) {
        if (Counter* c = self.get()) {
            c->count = value;
            ++applied;
        }
    };
    arrival(1);
    EXPECT_EQ(counter->count, 1);

    requester->destroy();
    arrival(2);
    EXPECT_EQ(applied, 2) << "still there until the end of the frame";
    engine.step();
    // The handle now gives null, so the callback returns without writing to the counter or
    // counting itself: applied stays 2.
    arrival(3);
    EXPECT_EQ(applied, 2);
}

TEST_F(ComponentTest, InactiveObjectDefersAwakeUntilActivated)
{
    Engine::GameObject* parent = make("Parent");
    Engine::GameObject* child = make("Child", &parent->transform());
    // Deactivated before the component is added, so that addComponent meets an inactive hierarchy
    // and has to hold back awake.
    parent->setActive(false);
    child->addComponent<Recorder>(journal, "c");
    engine.step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent; just the combined state turns false.
    EXPECT_TRUE(child->activeSelf());

    parent->setActive(true);
    // The withheld awake is made up inside setActive, without waiting for a step.
    EXPECT_EQ(journal, (Strings{"c.awake", "c.onEnable"}));
    journal.clear();
    parent->setActive(false);
    EXPECT_EQ(journal, (Strings{"c.onDisable"}));
    journal.clear();
    parent->setActive(true);
    engine.step(0.0);
    // awake is not repeated on the second activation. start comes only now, because no frame ran
    // while the component was active before.
    EXPECT_EQ(journal, (Strings{"c.onEnable", "c.start", "c.update", "c.lateUpdate"}));
}

TEST_F(ComponentTest, DisabledComponentIsAwakeButNotUpdated)
{
    Engine::GameObject* object = make("A");
    auto* recorder = object->addComponent<Recorder>(journal, "a");
    recorder->setEnabled(false);
    // setEnabled(false) calls onDisable at once; awake has already run and is not undone.
    EXPECT_EQ(journal, (Strings{"a.awake", "a.onEnable", "a.onDisable"}));
    journal.clear();
    engine.step(0.0);
    // start is held back along with the updates while the component is disabled.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(recorder->isActiveAndEnabled());
}

// A handle gives null once its object is gone; reaching through it then is a
// broken invariant of the caller, stopped where it happens.
using ComponentDeathTest = ComponentTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, as they start child
// processes.
TEST_F(ComponentDeathTest, ReachingThroughTheHandleOfADeletedObjectStops)
{
    Engine::GameObject* object = make("Gone");
    Engine::Handle<Engine::GameObject> handle(object);
    EXPECT_EQ(handle->name(), "Gone");
    object->destroy();
    engine.step(0.0);
    // get() is the way to ask a handle that may be empty; the two operators below demand a living
    // object.
    ASSERT_EQ(handle.get(), nullptr);
    // The statement runs in a child process, so this one survives to try the second operator. The
    // text is matched against what the child prints to its error output.
    EXPECT_DEATH(static_cast<void>(handle->name()), "reached through a handle whose object is gone");
    EXPECT_DEATH(static_cast<void>((*handle).name()), "reached through a handle whose object is gone");
}

TEST_F(ComponentTest, DestroyingAParentDestroysChildrenWithCallbacks)
{
    Engine::GameObject* parent = make("P");
    Engine::GameObject* child = make("C", &parent->transform());
    parent->addComponent<Recorder>(journal, "p");
    child->addComponent<Recorder>(journal, "c");
    Engine::Handle<Engine::GameObject> childHandle(child);
    journal.clear();
    parent->destroy();
    engine.step(0.0);
    Strings destroyHooks;
    // The doomed objects are still updated during that step, so the journal holds update entries
    // as well; just the hooks of the removal are kept.
    for (const std::string& entry : journal)
        if (entry.find("onDisable") != std::string::npos || entry.find("onDestroy") != std::string::npos)
            destroyHooks.push_back(entry);
    // The hooks go in two rounds, parent before child in each: both are disabled before either is
    // destroyed, so an onDestroy never meets a relative that is still enabled.
    EXPECT_EQ(destroyHooks, (Strings{"p.onDisable", "c.onDisable", "p.onDestroy", "c.onDestroy"}));
    EXPECT_FALSE(childHandle.alive());
}

TEST_F(ComponentTest, DestroyingOneComponentKeepsTheObject)
{
    Engine::GameObject* object = make("A");
    auto* recorder = object->addComponent<Recorder>(journal, "a");
    auto* counter = object->addComponent<Counter>();
    // Called on the component, not on its object, so the other component must stay and keep its
    // place.
    recorder->destroy();
    engine.step(0.0);
    EXPECT_EQ(object->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(object->getComponent<Counter>(), counter);
    EXPECT_EQ(counter->updates, 1);
    // The count covers the whole runtime. With the recorder gone the counter is all that is left,
    // which also shows that the object's transform is not counted.
    EXPECT_EQ(engine.runtime.componentCount(), 1u);
}

TEST_F(ComponentTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn)
{
    Engine::LogCapture log;
    Engine::GameObject* object = make("Thrower");
    auto* recorder = object->addComponent<Recorder>(journal, "a");
    recorder->throwInUpdate = true;
    // Created after the thrower, so its update proves that the pass went on past the exception.
    auto* counter = make("After")->addComponent<Counter>();
    engine.step();
    EXPECT_EQ(counter->updates, 1);
    // The log line names the hook, the object and the exception's own text.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "update on \"Thrower\" failed: boom"), 1);
}

// A script host throws its own kinds, not std::exception: they stop neither
// the frame nor the components after the thrower.
TEST(ComponentHookTest, ExceptionOfAnyKindIsLoggedAndTheFrameGoesOn)
{
    // It derives from nothing, so a handler for std::exception alone would let it through.
    struct ScriptError {};
    struct Thrower : Engine::Component {
        // Names the single hook that throws in this run; the other overrides compare, find no
        // match and return.
        std::string hook;
        void start() override { fail("start"); }
        void fixedUpdate() override { fail("fixedUpdate"); }
        void update() override { fail("update"); }
        void lateUpdate() override { fail("lateUpdate"); }
        void fail(const char* name)
        {
            if (hook == name)
                throw ScriptError{};
        }
    };
    // Counts the hooks of a component that comes after the thrower and must not miss any.
    struct Tally : Engine::Component {
        int starts = 0, fixed = 0, updates = 0, lates = 0;
        void start() override { ++starts; }
        void fixedUpdate() override { ++fixed; }
        void update() override { ++updates; }
        void lateUpdate() override { ++lates; }
    };
    for (const char* hook : {"start", "fixedUpdate", "update", "lateUpdate"}) {
        SCOPED_TRACE(hook);
        // Capture and runtime are made anew for each hook, so no count carries over to the next
        // run.
        Engine::LogCapture log;
        Engine::SteppedRuntime engine;
        engine.runtime.createObject("Thrower")->addComponent<Thrower>()->hook = hook;
        auto* after = engine.runtime.createObject("After")->addComponent<Tally>();
        int posted = 0;
        // Work handed to the dispatcher has to run as well, and once, whichever hook threw.
        engine.runtime.dispatcher()->post([&] { ++posted; });
        EXPECT_NO_THROW(engine.step(0.02));
        EXPECT_NO_THROW(engine.step(0.02));
        EXPECT_EQ(after->starts, 1);
        // Each 0.02 s frame holds one fixed step, so two frames give 2, the same as the updates;
        // start runs once in a component's life.
        EXPECT_EQ(after->fixed, 2);
        EXPECT_EQ(after->updates, 2);
        EXPECT_EQ(after->lates, 2);
        EXPECT_EQ(posted, 1);
        // At least one, not an exact number: a hook that runs in every frame can throw in both.
        EXPECT_GE(log.count(Engine::LogLevel::Error, std::string(hook) + " on \"Thrower\" failed"), 1);
    }
}

TEST_F(ComponentTest, ComponentsAreFoundByType)
{
    Engine::GameObject* object = make("A");
    auto* first = object->addComponent<Counter>();
    auto* second = object->addComponent<Counter>();
    object->addComponent<Recorder>(journal, "r");
    // With several of a type, the one added first is returned.
    EXPECT_EQ(object->getComponent<Counter>(), first);
    EXPECT_EQ(object->getComponents<Counter>(), (std::vector<Counter*>{first, second}));
    // Asking for the base class matches every component: two counters and the recorder. The
    // transform is not among them.
    EXPECT_EQ(object->getComponents<Engine::Component>().size(), 3u);
    // A component passes the search on to its object and so finds its siblings.
    EXPECT_EQ(first->getComponent<Recorder>(), object->getComponent<Recorder>());
    EXPECT_EQ(first->typeName(), "EngineTest.Counter");
}

TEST_F(ComponentTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    struct Spawner : Engine::Component {
        Counter* spawned = nullptr;
        void update() override
        {
            // Spawns once; without the check each frame would add another counter. The addition
            // falls in the middle of the update pass, which is the case under test.
            if (!spawned)
                spawned = gameObject().addComponent<Counter>();
        }
    };
    auto* spawner = make("S")->addComponent<Spawner>();
    engine.step();
    ASSERT_NE(spawner->spawned, nullptr);
    // awake runs at once inside addComponent, but the first update is left to the next frame, so
    // the running pass does not pick up the newcomer.
    EXPECT_EQ(spawner->spawned->awakes, 1);
    EXPECT_EQ(spawner->spawned->updates, 0);
    engine.step();
    EXPECT_EQ(spawner->spawned->updates, 1);
}

} // namespace

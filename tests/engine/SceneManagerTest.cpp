/*
 * Loads and unloads scenes through a scripted loader and checks when each effect becomes visible.
 * A load request returns an operation at once; the loader answers in a later step, the scene is
 * built, loaded listeners run, and then the operation's completion callbacks. The tests therefore
 * call step() between asking and checking, and hold handles to objects that may be destroyed on
 * the way.
 */
#include "TestComponents.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

nlohmann::json sceneWith(const char* rootName)
{
    // The extra braces matter: nlohmann reads a list of name and value pairs as an object, and a
    // further pair of braces around it makes an array with that object as its one element. Both
    // "objects" and "components" need to be arrays.
    return {{"objects", {{{"name", rootName}, {"components", {{{"type", "EngineTest.Counter"}}}}}}}};
}

class SceneManagerTest : public ::testing::Test {
protected:
    Engine::SteppedRuntime engine;
    // Bound to the runtime inside engine, so it must stay declared after engine, as members are
    // initialised in declaration order.
    Engine::SceneManager& scenes = engine.runtime.scenes();

    void SetUp() override
    {
        // The scene JSON names its component by this string, so the type has to be registered
        // before a scene using it is built.
        engine.runtime.componentRegistry().add<EngineTest::Counter>("EngineTest.Counter");
        engine.loader->addScene("Battle", sceneWith("BattleRoot"));
        engine.loader->addScene("AlertScene", sceneWith("AlertRoot"));
    }
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsPersistentObjects)
{
    Engine::GameObject* kept = engine.runtime.createObject("Kept");
    kept->dontDestroyOnLoad();
    // A handle can still be asked whether its object is alive after the load has destroyed it,
    // which a raw pointer cannot.
    Engine::Handle<Engine::GameObject> dropped(engine.runtime.createObject("Dropped"));

    std::vector<std::string> loaded;
    scenes.addLoadedListener([&](Engine::Scene& scene, Engine::LoadSceneMode mode) {
        loaded.push_back(scene.name() + (mode == Engine::LoadSceneMode::Single ? ":single" : ":additive"));
    });
    auto op = scenes.loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    bool completed = false;
    op->onCompleted([&](Engine::AsyncOperation& o) { completed = o.succeeded(); });
    EXPECT_FALSE(op->isDone());

    engine.step(); // the loader answers during this frame's start, the scene is built
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Battle:single"}));
    EXPECT_FALSE(dropped.alive());
    EXPECT_EQ(engine.runtime.findObject("Kept"), kept);
    ASSERT_EQ(scenes.sceneCount(), 1u);
    EXPECT_EQ(scenes.activeScene()->name(), "Battle");
    Engine::GameObject* root = engine.runtime.findObject("BattleRoot");
    ASSERT_NE(root, nullptr);
    // One awake shows that the component was created from the JSON and woken once.
    EXPECT_EQ(root->getComponent<EngineTest::Counter>()->awakes, 1);
}

TEST_F(SceneManagerTest, AFailingListenerOrCallbackIsLoggedAndTheRestStillRun)
{
    struct Foreign {}; // what a script host might throw: no std::exception
    std::vector<std::string> ran;
    scenes.addLoadedListener([&](Engine::Scene&, Engine::LoadSceneMode) {
        ran.push_back("first listener");
        throw Foreign{};
    });
    scenes.addLoadedListener([&](Engine::Scene&, Engine::LoadSceneMode) {
        ran.push_back("second listener");
        throw std::runtime_error("broken");
    });
    scenes.addLoadedListener([&](Engine::Scene&, Engine::LoadSceneMode) { ran.push_back("third listener"); });
    auto op = scenes.loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    op->onCompleted([&](Engine::AsyncOperation&) {
        ran.push_back("first callback");
        throw Foreign{};
    });
    // Reports "failed" if the operation did not succeed, so the expected list also proves that
    // throwing listeners do not turn a finished load into a failed one.
    op->onCompleted([&](Engine::AsyncOperation& o) { ran.push_back(o.succeeded() ? "second callback" : "failed"); });
    Engine::LogCapture log;
    engine.step();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"first listener", "second listener", "third listener", "first callback",
                                        "second callback"}));
    // The shorter text matches both throwing listeners. Only the std::runtime_error has a message
    // to append, so the longer text below matches once.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "a loaded listener failed"), 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "a loaded listener failed: broken"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "a completion callback failed: an exception of unknown type"), 1);
    engine.step(); // the frame after goes on as usual
    EXPECT_NE(engine.runtime.findObject("BattleRoot"), nullptr);
}

TEST_F(SceneManagerTest, AdditiveLoadAddsBesideAndUnloadRemoves)
{
    scenes.loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    engine.step();
    auto op = scenes.loadSceneAsync("AlertScene", Engine::LoadSceneMode::Additive);
    engine.step();
    ASSERT_TRUE(op->succeeded());
    ASSERT_EQ(scenes.sceneCount(), 2u);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(scenes.activeScene()->name(), "Battle");
    EXPECT_NE(scenes.sceneByName("AlertScene"), nullptr);

    // Taken before the unload is requested, while the scene is still listed and its root can be
    // found by name.
    Engine::Handle<Engine::GameObject> alertRoot(engine.runtime.findObject("AlertRoot"));
    auto unload = scenes.unloadSceneAsync("AlertScene");
    ASSERT_NE(unload, nullptr);
    // The scene leaves the name lookup as soon as the unload is requested, although its objects
    // live on until the frame ends.
    EXPECT_EQ(scenes.sceneByName("AlertScene"), nullptr);
    EXPECT_TRUE(alertRoot.alive()) << "objects go at the end of the frame";
    engine.step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(alertRoot.alive());
    EXPECT_EQ(scenes.sceneCount(), 1u);
}

TEST_F(SceneManagerTest, FailuresAreLoggedAndChangeNothing)
{
    Engine::LogCapture log;
    Engine::GameObject* survivor = engine.runtime.createObject("Survivor");
    // A number where the name should be a string: the loader can deliver this scene, but building
    // it fails at objects[0].name.
    engine.loader->addScene("Broken", {{"objects", {{{"name", 3}}}}});

    auto missing = scenes.loadSceneAsync("Nowhere", Engine::LoadSceneMode::Single);
    // Both requests are Single loads, which would replace everything on success. The survivor
    // below shows that existing objects are not given up for a load that fails.
    auto broken = scenes.loadSceneAsync("Broken", Engine::LoadSceneMode::Single);
    engine.step();
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->succeeded());
    EXPECT_FALSE(broken->succeeded());
    EXPECT_EQ(engine.runtime.findObject("Survivor"), survivor);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "\"Nowhere\" could not be loaded"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "\"Broken\": objects[0].name"), 1);

    // A refused unload gives a null pointer instead of a failed operation, so callers must check
    // before using it. This happens for a name that is not loaded and for the last remaining
    // scene.
    EXPECT_EQ(scenes.unloadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(scenes.unloadSceneAsync(scenes.activeScene()->name()), nullptr) << "the only loaded scene";
}

TEST_F(SceneManagerTest, LoadCompletesOnlyWhenTheLoaderAnswers)
{
    // With a negative latency the loader holds its answers through any number of frames until
    // completePending() is called.
    engine.loader->setLatencyFrames(-1);
    auto op = scenes.loadSceneAsync("Battle", Engine::LoadSceneMode::Additive);
    engine.steps(3);
    EXPECT_FALSE(op->isDone());
    engine.loader->completePending();
    EXPECT_FALSE(op->isDone()) << "built at the start of the next frame";
    engine.step();
    EXPECT_TRUE(op->succeeded());
    // Waiting through several frames must not make the manager ask the loader again.
    EXPECT_EQ(engine.loader->loadCount("Battle"), 1);
}

} // namespace

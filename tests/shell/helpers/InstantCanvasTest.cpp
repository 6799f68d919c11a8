/*
 * Loads the battle canvas from the shipped asset bundles and checks where InstantCanvas puts it.
 * The fixture points the bundle loader at the shipped files, installs a recording domain and waits
 * for the manifest before a test starts. A test then adds the component to a scene object and
 * steps frames until the canvas appears or a time limit passes. The paths, loaders and domain
 * involved are process-wide, so TearDown sets them back or clears them.
 */
#include "shell/helpers/InstantCanvas.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/ui/UiRequestLoader.h"
#include "services/update/InterpreterDomain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// The shipped battle canvas ("BattleCanvas" of "ui/battle"), read by the
// bundle loader's worker: frames are stepped until it has answered.
class InstantCanvasLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = AssetbundleLoader::ROOT_PATH;
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        // Drops a copy of the bundle that an earlier test may have left loaded, so that each test
        // goes through the load itself.
        AssetbundleLoader::RemoveAssetBundle("ui/battle");
        // The loading overlay it tells comes from the shipped bundles too.
        SimpleLoader::InstallUiRequestLoaders();
        m_previous = InterpreterDomain::sharedPtr();
        InterpreterDomain::setShared(std::make_shared<RecordingInterpreterDomain>());
        engine.runtime.screen().setSize(1920, 1080);
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        // The manifest routine advances only while frames are stepped, so SetUp steps until it is
        // there. If it does not arrive, the fatal assertion keeps the test body from running.
        ASSERT_TRUE(stepUntil([] { return ABManager::getInstance()->mainManifest.has_value(); }));
    }
    void TearDown() override
    {
        UiRequestLoader::setSceneLoader({});
        UiRequestLoader::setTemplateLoader({});
        InterpreterDomain::setShared(m_previous);
        AssetbundleLoader::ROOT_PATH = m_savedRoot;
    }
    // The deadline is 60 seconds of real time, because the worker runs on the real clock while
    // each step moves the engine by 0.02 seconds. The short sleep gives the worker time between
    // frames. done() is asked once more at the end, so it must be harmless to repeat, and success
    // in the last step still counts.
    bool stepUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            engine.step(0.02);
        }
        return done();
    }
    // The two names are set after the component is added. That is early enough because the load
    // begins in the next step, not inside addComponent.
    InstantCanvas* filler(Engine::GameObject* scene)
    {
        auto* canvas = scene->addComponent<InstantCanvas>();
        canvas->Canvas = "Battle";
        canvas->ABName = "ui/battle";
        return canvas;
    }

    Engine::SteppedRuntime engine;

private:
    std::string m_savedRoot;
    std::shared_ptr<InterpreterDomain> m_previous;
};

TEST_F(InstantCanvasLoad, TheCanvasArrivesUnderItsSceneFittedToTheScreen)
{
    Engine::GameObject* scene = engine.runtime.createObject("BattleScene");
    filler(scene);
    ASSERT_TRUE(stepUntil([&] { return scene->transform().findChild("Canvas") != nullptr; }));
    Engine::GameObject& canvas = scene->transform().findChild("Canvas")->gameObject();
    auto* scaler = canvas.getComponent<Engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // 1920 / 1080 is about 1.778, only just above the limit, so a slightly narrower test size
    // would fall on the other side.
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f); // 1920 x 1080 is wider than 1.775
}

TEST_F(InstantCanvasLoad, ACanvasArrivingAfterItsSceneWentIsDestroyed)
{
    Engine::GameObject* left = engine.runtime.createObject("LeftScene");
    filler(left);
    // Without this step the scene would be destroyed before its load began, and the late arrival
    // would not be tested.
    engine.step(0.02); // the load starts before the first update
    left->destroy();
    // A later scene's canvas arrives after the first one: by then the first has been dealt with.
    Engine::GameObject* next = engine.runtime.createObject("NextScene");
    filler(next);
    ASSERT_TRUE(stepUntil([&] { return next->transform().findChild("Canvas") != nullptr; }));
    engine.step(0.02);
    int canvases = 0;
    // Both names are counted, the bundle's own and the one a canvas carries under its scene, so a
    // stray canvas is found whether or not it was renamed. Each match adds 1.
    for (std::size_t i = 0; i < engine.runtime.scenes().sceneCount(); ++i)
        for (Engine::GameObject* root : engine.runtime.scenes().sceneAt(i)->rootObjects())
            canvases += root->name() == "Canvas" || root->name() == "BattleCanvas";
    EXPECT_EQ(canvases, 0); // none left at the top of the scene
    // The second scene holds its own canvas and nothing else, so the first one was not attached
    // here instead.
    EXPECT_EQ(next->transform().childCount(), 1u);
}

} // namespace

/*
 * Exercises the small components that the shell's scenes carry: the heart beat that drives a
 * script facade, the start scene check, the saved lightmaps and the main camera. A recording
 * domain takes the place of the script side, so facade creations and OnUpdate calls can be counted
 * frame by frame. The components do their work either when they are added or in the next stepped
 * frame, and the tests rely on that timing. Failures are looked for in the captured log.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/quality/Lightmaps.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "shell/helpers/HeartBeat.h"
#include "shell/helpers/InstantCanvas.h"
#include "shell/helpers/LightmapAutoLoad.h"
#include "shell/helpers/ResetMainCamera.h"
#include "shell/helpers/StartScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ShellTest::ShellFixture;

class SceneHelpers : public ShellFixture {
protected:
    // The domain knows the facade type and its OnUpdate but is not installed here. A test that
    // wants it calls setShared itself, which leaves the others without a shared domain.
    void SetUp() override
    {
        ShellFixture::SetUp();
        domain = std::make_shared<RecordingInterpreterDomain>();
        domain->defineType(std::string(HeartBeat::kFacade));
        domain->defineMethod(std::string(HeartBeat::kFacade), "OnUpdate", 0);
    }
    int heartBeats() const { return domain->callCount(HeartBeat::kFacade, "OnUpdate"); }
    std::shared_ptr<RecordingInterpreterDomain> domain;
};

TEST_F(SceneHelpers, OneHeartBeatKeepsOneFacadeAndItsHandleClearsWithIt)
{
    // Installed before the component is added, because HeartBeat creates its facade during
    // addComponent: the count is checked below before any frame has run.
    InterpreterDomain::setShared(domain);
    Engine::GameObject* first = runtime().createObject("HeartBeat");
    auto* beat = first->addComponent<HeartBeat>();
    EXPECT_EQ(HeartBeat::Instance(), beat);
    ASSERT_EQ(domain->instantiationCount(HeartBeat::kFacade), 1);
    // The first recorded call passes the component's own game object to the script side.
    EXPECT_EQ(domain->calls().front().args.at(0).asGameObject(), first);

    Engine::GameObject* second = runtime().createObject("HeartBeat");
    second->addComponent<HeartBeat>();
    // The raw pointer must not be used once the object is destroyed; the handle can still be asked
    // whether it is alive.
    Engine::Handle<Engine::GameObject> secondHandle(second);
    frames(3);
    EXPECT_FALSE(secondHandle.alive()); // the second one's object is gone
    EXPECT_EQ(HeartBeat::Instance(), beat);
    EXPECT_EQ(domain->instantiationCount(HeartBeat::kFacade), 1);
    // Three frames give three calls, so the second component added none of its own before it went.
    EXPECT_EQ(heartBeats(), 3);

    // bStart pauses the beat. The two frames run meanwhile are not made up later: the count stays
    // at 3 and then goes to 4.
    beat->bStart = false;
    frames(2);
    EXPECT_EQ(heartBeats(), 3);
    beat->bStart = true;
    frames(1);
    EXPECT_EQ(heartBeats(), 4);

    // The instance's object goes: the handle reads null and the next one takes over.
    first->destroy();
    // The destruction is given a frame to take effect before the handle is checked.
    frames(1);
    EXPECT_EQ(HeartBeat::Instance(), nullptr);
    auto* next = runtime().createObject("HeartBeat")->addComponent<HeartBeat>();
    EXPECT_EQ(HeartBeat::Instance(), next);
    // The new instance makes a facade of its own instead of taking over the old one, so the total
    // is now 2.
    EXPECT_EQ(domain->instantiationCount(HeartBeat::kFacade), 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(SceneHelpers, HeartBeatWithoutADomainIsInertAndAMissingFacadeIsAnError)
{
    Engine::GameObject* object = runtime().createObject("HeartBeat");
    object->addComponent<HeartBeat>();
    // The fixture has cleared the shared domain, so this component finds none. It does not become
    // the instance and logs nothing.
    frames(2);
    EXPECT_EQ(HeartBeat::Instance(), nullptr);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);

    // This domain is installed but has no facade type defined. Two frames run and the error is
    // still counted once, so it is not repeated with every frame.
    InterpreterDomain::setShared(std::make_shared<RecordingInterpreterDomain>());
    runtime().createObject("HeartBeat")->addComponent<HeartBeat>();
    frames(2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "HotFix_View.HeartBeatFacade"), 1);
}

TEST_F(SceneHelpers, TheStartSceneIsLoadedOnlyFromAnotherScene)
{
    // Untitled is the name of the scene a default runtime starts in. As it is not the start scene,
    // Initialize answers true; no frame is stepped, so only the request is checked and not the
    // load.
    EXPECT_EQ(runtime().scenes().activeScene()->name(), "Untitled");
    EXPECT_TRUE(StartScene::Initialize(runtime())); // asks for the start scene
}

TEST(StartSceneTest, LaunchingInTheStartSceneLoadsNothing)
{
    Engine::LogCapture log;
    Engine::RuntimeConfig config;
    // The name has to be in the configuration before the runtime is built, so that the start scene
    // is already active when Initialize looks at it.
    config.firstSceneName = "StartAppScene";
    Engine::SteppedRuntime engine(std::move(config));
    EXPECT_FALSE(StartScene::Initialize(engine.runtime));
    engine.steps(2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST(InstantCanvasTest, TheAllScenesBundleIsReadFromTheMainScenes)
{
    // Only this one name is redirected; the names in the loop come back unchanged.
    EXPECT_EQ(InstantCanvas::BundleFor("ui/allscenes"), "ui/mainscenes");
    for (const char* same : {"ui/start", "ui/battle", "ui/mainscenes", "ui/other"})
        EXPECT_EQ(InstantCanvas::BundleFor(same), same);
}

TEST_F(SceneHelpers, SavedLightmapsAreAddedOnceAndTheRenderersPointAtThem)
{
    auto texture = [](const char* name) { return std::make_shared<Engine::Texture>(name, 4, 4); };
    // Every call makes new texture objects under the same names, so the second scene's pairs can
    // be recognised by name but not by pointer. The store is filled before LightmapAutoLoad is
    // added to the same object.
    auto scene = [&](const char* name) {
        Engine::GameObject* root = runtime().createObject(name);
        auto* renderer = runtime().createObject("ground", &root->transform())->addComponent<Engine::MeshRenderer>();
        auto* store = root->addComponent<Engine::LightmapStore>();
        store->lightmaps = {{texture("a_color"), texture("a_dir")}, {texture("b_color"), texture("b_dir")}};
        // The renderer is saved with index 1, the second of the store's own pairs, and with the
        // scale and offset it needs there.
        store->renderers = {{renderer, {1, {0.5f, 0.5f, 0.25f, 0.0f}}}};
        root->addComponent<LightmapAutoLoad>();
        return renderer;
    };
    Engine::Lightmaps& lightmaps = runtime().lightmaps();
    // One pair is already in the list, so the saved ones land behind it: old at 0, a at 1, b at 2.
    // A saved index therefore has to be shifted by 1.
    lightmaps.setList({{texture("old_color"), texture("old_dir")}});

    const Engine::MeshRenderer* first = scene("First");
    frames(1);
    ASSERT_EQ(lightmaps.list().size(), 3u);
    EXPECT_EQ(lightmaps.list()[1].directional->name(), "a_dir");
    EXPECT_EQ(lightmaps.list()[2].color->name(), "b_color");
    ASSERT_TRUE(lightmaps.assignment(*first));
    EXPECT_EQ(lightmaps.assignment(*first)->index, 2); // saved 1, from index 1
    EXPECT_EQ(lightmaps.assignment(*first)->scaleOffset[2], 0.25f);

    // The same scene again: found by name, not added again.
    const Engine::MeshRenderer* again = scene("Again");
    frames(1);
    EXPECT_EQ(lightmaps.list().size(), 3u);
    // The pairs were found at 1 and 2, so the saved 1 becomes 2 again, for a renderer that is a
    // different object.
    EXPECT_EQ(lightmaps.assignment(*again)->index, 2);
}

TEST_F(SceneHelpers, AnEmptyLightmapListTakesTheSavedPairsFromIndexZero)
{
    Engine::GameObject* root = runtime().createObject("Scene");
    auto* renderer = root->addComponent<Engine::MeshRenderer>();
    auto* store = root->addComponent<Engine::LightmapStore>();
    store->lightmaps = {{std::make_shared<Engine::Texture>("c", 4, 4), std::make_shared<Engine::Texture>("d", 4, 4)}};
    // With nothing in the list before, the shift is 0 and the saved index 0 stays 0. The renderer
    // sits on the root itself this time, not on a child.
    store->renderers = {{renderer, {0, {}}}};
    root->addComponent<LightmapAutoLoad>();
    frames(1);
    ASSERT_EQ(runtime().lightmaps().list().size(), 1u);
    EXPECT_EQ(runtime().lightmaps().assignment(*renderer)->index, 0);

    // A loader on an object without a store reports one error and does not stop the frame.
    runtime().createObject("NoStore")->addComponent<LightmapAutoLoad>();
    frames(1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "no LightmapStore"), 1);
}

TEST_F(SceneHelpers, ASceneWithoutAMainCameraGetsOne)
{
    Engine::GameObject* eye = runtime().createObject("Eye");
    auto* camera = eye->addComponent<Engine::Camera>();
    // Adding a camera does not make it the main one, so the change checked below comes from
    // ResetMainCamera, and it happens without a frame being stepped.
    ASSERT_EQ(runtime().rendering().mainCamera(), nullptr);
    eye->addComponent<ResetMainCamera>();
    EXPECT_EQ(runtime().rendering().mainCamera(), camera);

    auto* other = runtime().createObject("Other")->addComponent<Engine::Camera>();
    // A main camera exists by now, so the component leaves the other camera as it is and logs no
    // error.
    other->gameObject().addComponent<ResetMainCamera>();
    EXPECT_FALSE(other->isMain());
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

} // namespace

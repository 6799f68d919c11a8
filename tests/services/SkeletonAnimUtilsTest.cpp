/*
 * Exercises the helpers that load a skeleton and attach it to a new object, a scene object or a UI
 * object, against the shipped assets. The synchronous forms read skeleton files by folder, while
 * the asynchronous ones take a bundle name and report through a callback after some frames. Every
 * test therefore needs the bundle manifest loaded first, and the asynchronous ones step the engine
 * until a captured variable changes. The UI forms differ in when the callback comes relative to
 * the material, and in what happens when the target or requester is missing.
 */
#include "ServicesTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Image.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The shipped skeletons: "Res/Ani/footman.*" and "footman_SkeletonData" of
// the bundle "ani/soldiers"; the materials of the bundle "materials".
class SkeletonAnimUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root has to be set before the manifest load starts, as bundles are looked up beneath
        // it.
        AssetbundleLoader::ROOT_PATH = CLIENT_STREAMING_ASSETS_DIR;
        ABManager::getInstance()->startRoutine(ABManager::getInstance()->InitManifest());
        // The manifest is loaded by a routine that advances with the engine's frames, so a test
        // body must not start before it has arrived.
        ASSERT_TRUE(ServicesTest::stepUntil(engine, [] { return ABManager::getInstance()->mainManifest.has_value(); }));
    }

    bool stepUntil(const std::function<bool()>& done) { return ServicesTest::stepUntil(engine, done); }
    // Loads the skeleton bundle and the materials once, so that later loads
    // find them cached.
    void warm()
    {
        bool data = false;
        SkeletonAnimUtils::GetSkeletonDataAssetAsync("ani/soldiers", "footman", nullptr,
                                                     [&](std::shared_ptr<SkeletonDataAsset>) { data = true; });
        // The material load is tied to this object, so it is destroyed only after both callbacks
        // have come.
        Engine::GameObject* owner = engine.runtime.createObject("warm");
        bool material = false;
        SimpleLoader::LoadAsync<Engine::Material>(ABManager::Materials, "skeletongraphicdefault", owner,
                                                  [&](std::shared_ptr<Engine::Material>) { material = true; });
        ASSERT_TRUE(stepUntil([&] { return data && material; }));
        owner->destroy();
    }
    // Frames for a callback that should not come to have every chance to.
    void settle() { engine.steps(30, 0.02); }

    // Constructed before SetUp runs, so it sees the path as it was before the change. Being
    // declared ahead of the engine, it is destroyed after it.
    ServicesTest::Restore<std::string> m_savedRoot{AssetbundleLoader::ROOT_PATH};
    Engine::SteppedRuntime engine;
};

TEST_F(SkeletonAnimUtilsTest, SynchronousFilesAtScaleOneHundredth)
{
    struct Case {
        const char* name;
        std::string path;
        std::string skeleton;
        bool built;
    };
    // Folder and name are joined as they stand: "Ani/" with "footman" gives "Ani/footman", but
    // "Ani" gives "Anifootman", which does not exist.
    const std::vector<Case> cases = {
        {"folder with its slash", "Ani/", "footman", true},
        {"letter case does not matter", "ANI/", "Footman", true},
        {"no separator is added", "Ani", "footman", false},
        {"missing skeleton", "Ani/", "nobody", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        std::shared_ptr<SkeletonDataAsset> data = SkeletonAnimUtils::GetSkeletonDataAsset(c.path, c.skeleton);
        ASSERT_EQ(data != nullptr, c.built);
        if (data) {
            // Skeletons built from the files get a scale of 0.01, whereas the asset taken from the
            // bundle in the asynchronous test has 1.
            EXPECT_FLOAT_EQ(data->scale, 0.01f);
            ASSERT_NE(data->skeletonData, nullptr);
            EXPECT_TRUE(data->skeletonData->hasAnimation("idle"));
            ASSERT_NE(data->atlas, nullptr);
            EXPECT_EQ(data->atlas->width(), 32);
        } else {
            // A lower bound, because one failed request may log more than one line.
            EXPECT_GE(capture.count(Engine::LogLevel::Error), 1);
        }
    }
}

TEST_F(SkeletonAnimUtilsTest, SynchronousAttachments)
{
    // This form makes its own object and names it after the skeleton; AddToSceneObject below uses
    // the given object and leaves its name alone.
    Engine::SkeletonAnimation* made = SkeletonAnimUtils::CreateSkeletonAnimation("Ani/", "footman");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "footman");
    ASSERT_NE(made->skeleton(), nullptr);
    EXPECT_FLOAT_EQ(made->skeleton()->scaleX, 0.01f);
    EXPECT_FLOAT_EQ(made->skeleton()->scaleY, 0.01f);

    Engine::GameObject* tower = engine.runtime.createObject("tower");
    Engine::SkeletonAnimation* added = SkeletonAnimUtils::AddToSceneObject(tower, "Ani/", "footman");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(&added->gameObject(), tower);
    EXPECT_EQ(tower->name(), "tower");
    for (const Engine::SkeletonAnimation* a : {made, added}) {
        EXPECT_FALSE(a->castShadows);
        EXPECT_FALSE(a->receiveShadows);
    }

    Engine::GameObject* panel = engine.runtime.createObject("panel");
    Engine::SkeletonGraphic* graphic = SkeletonAnimUtils::AddToUI(panel, "Ani/", "footman");
    ASSERT_NE(graphic, nullptr);
    ASSERT_NE(graphic->material(), nullptr);
    EXPECT_EQ(graphic->material()->shaderName(), "Skeleton/Graphic");
    EXPECT_EQ(graphic->material()->name(), "skeletongraphicdefault");
    // A UI graphic draws a skeleton unit as a canvas point, not at the world scale.
    ASSERT_NE(graphic->skeleton(), nullptr);
    EXPECT_FLOAT_EQ(graphic->skeleton()->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(graphic->skeleton()->scaleY, 1.0f);

    // Collects what the refused calls below log; those lines are not counted here.
    Engine::LogCapture quiet;
    EXPECT_EQ(SkeletonAnimUtils::AddToSceneObject(nullptr, "Ani/", "footman"), nullptr);
    EXPECT_EQ(SkeletonAnimUtils::AddToUI(nullptr, "Ani/", "footman"), nullptr);
    // One graphic per object: a second is not added.
    EXPECT_EQ(SkeletonAnimUtils::AddToUI(panel, "Ani/", "footman"), nullptr);
    // Root objects are counted before and after the failing call, to show that it leaves no empty
    // "nobody" object behind in the scene.
    const std::size_t objects = engine.runtime.scenes().activeScene()->rootCount();
    EXPECT_EQ(SkeletonAnimUtils::CreateSkeletonAnimation("Ani/", "nobody"), nullptr);
    EXPECT_EQ(engine.runtime.scenes().activeScene()->rootCount(), objects);
}

TEST_F(SkeletonAnimUtilsTest, AsynchronousDataAndAnimations)
{
    // The optional separates "not called yet" from "called with none". Waiting on a plain pointer
    // could not tell the two apart.
    std::optional<std::shared_ptr<SkeletonDataAsset>> data;
    SkeletonAnimUtils::GetSkeletonDataAssetAsync("ani/soldiers", "footman", nullptr,
                                                 [&](std::shared_ptr<SkeletonDataAsset> d) { data = d; });
    EXPECT_FALSE(data.has_value()); // returns at once
    ASSERT_TRUE(stepUntil([&] { return data.has_value(); }));
    ASSERT_NE(*data, nullptr);
    EXPECT_FLOAT_EQ((*data)->scale, 1.0f);
    ASSERT_NE((*data)->atlas, nullptr);
    EXPECT_TRUE((*data)->skeletonData->hasAnimation("attack"));

    Engine::SkeletonAnimation* created = nullptr;
    SkeletonAnimUtils::CreateSkeletonAnimationAsync("ani/soldiers", "footman", nullptr,
                                                    [&](Engine::SkeletonAnimation* a) { created = a; });
    // Here the wait is on the pointer itself, so a callback that delivers none would not end it
    // and the assertion would fail.
    ASSERT_TRUE(stepUntil([&] { return created != nullptr; }));
    EXPECT_EQ(created->gameObject().name(), "footman");

    Engine::GameObject* target = engine.runtime.createObject("unit");
    Engine::SkeletonAnimation* added = nullptr;
    SkeletonAnimUtils::AddToSceneObjectAsync(target, "ani/soldiers", "footman", nullptr,
                                             [&](Engine::SkeletonAnimation* a) { added = a; });
    ASSERT_TRUE(stepUntil([&] { return added != nullptr; }));
    EXPECT_EQ(&added->gameObject(), target);
    for (const Engine::SkeletonAnimation* a : {created, added}) {
        EXPECT_FALSE(a->castShadows); // as the synchronous forms
        EXPECT_FALSE(a->receiveShadows);
    }

    // A missing asset hands on none, with the loader's error line.
    Engine::LogCapture capture;
    // None is the expected result, so the wait has to be on the callback having run and not on the
    // pointer.
    std::optional<std::shared_ptr<SkeletonDataAsset>> missing;
    SkeletonAnimUtils::GetSkeletonDataAssetAsync("ani/soldiers", "nobody", nullptr,
                                                 [&](std::shared_ptr<SkeletonDataAsset> d) { missing = d; });
    ASSERT_TRUE(stepUntil([&] { return missing.has_value(); }));
    EXPECT_EQ(*missing, nullptr);
    EXPECT_GE(capture.count(Engine::LogLevel::Error), 1);

    // A target destroyed meanwhile is not touched; the callback gets none.
    Engine::GameObject* gone = engine.runtime.createObject("gone");
    gone->destroy();
    std::optional<Engine::SkeletonAnimation*> none;
    SkeletonAnimUtils::AddToSceneObjectAsync(gone, "ani/soldiers", "footman", nullptr,
                                             [&](Engine::SkeletonAnimation* a) { none = a; });
    ASSERT_TRUE(stepUntil([&] { return none.has_value(); }));
    EXPECT_EQ(*none, nullptr);
}

TEST_F(SkeletonAnimUtilsTest, UIFormWithNamedMaterialCallsBackBeforeTheMaterial)
{
    Engine::GameObject* target = engine.runtime.createObject("slot");
    Engine::SkeletonGraphic* graphic = nullptr;
    // Starts as true, the opposite of what is expected, so the check below passes only if the
    // callback ran and saw no material.
    bool materialAtCallback = true;
    SkeletonAnimUtils::AddToUIAsync(
        target, "ani/soldiers", "footman",
        [&](Engine::SkeletonGraphic* g) {
            graphic = g;
            materialAtCallback = g->material() != nullptr;
        },
        "skeletongraphicadditive");
    ASSERT_TRUE(stepUntil([&] { return graphic != nullptr; }));
    EXPECT_FALSE(materialAtCallback);
    // The form with a named material renames its target after the skeleton, from "slot" to
    // "footman"; the default form in the next test does not.
    EXPECT_EQ(target->name(), "footman");
    // The material arrives on its own after the callback, so a caller of this form must not rely
    // on it inside the callback.
    ASSERT_TRUE(stepUntil([&] { return graphic->material() != nullptr; }));
    EXPECT_EQ(graphic->material()->shaderName(), "Skeleton/GraphicAdditive");
}

TEST_F(SkeletonAnimUtilsTest, UIFormWithDefaultMaterialCallsBackAfterIt)
{
    Engine::GameObject* target = engine.runtime.createObject("slot");
    Engine::GameObject* requester = engine.runtime.createObject("screen");
    Engine::SkeletonGraphic* graphic = nullptr;
    // Starts as false, so only a callback that finds the material already set can turn it to true.
    bool materialAtCallback = false;
    // The requester is a separate object from the target here. It matters to the default form:
    // with an empty handle the graphic is added, but neither the material nor the callback
    // follows, as the next test shows.
    SkeletonAnimUtils::AddToUIAsync(target, "ani/soldiers", "footman", Engine::Handle<Engine::Object>(requester),
                                    [&](Engine::SkeletonGraphic* g) {
                                        graphic = g;
                                        materialAtCallback = g->material() != nullptr;
                                    });
    ASSERT_TRUE(stepUntil([&] { return graphic != nullptr; }));
    EXPECT_TRUE(materialAtCallback);
    EXPECT_EQ(graphic->material()->name(), "skeletongraphicdefault");
    EXPECT_EQ(target->name(), "slot"); // keeps its name
}

TEST_F(SkeletonAnimUtilsTest, GoneTargetsAndRequesters)
{
    struct Case {
        const char* name;
        bool namedMaterial;
        bool destroyTarget;
        // Picks between a handle to the target itself and an empty one. The named form takes no
        // handle, so the flag has no effect there.
        bool requester; // default form only
        int errors;
        bool graphicAdded;
    };
    // No row expects a callback, so the rows are told apart by the log and the target. In the
    // first, one error is logged; in the second, nothing is; in the third, the target lives on and
    // holds a graphic without a material.
    const std::vector<Case> cases = {
        {"named material, target gone: logged", true, true, true, 1, false},
        {"default material, target gone: silent", false, true, true, 0, false},
        {"default material, no requester: never completes", false, false, false, 0, true},
    };
    // With the skeleton and the default material cached, the 30 frames of settle() are a fair
    // wait. On a cold start, a count of zero calls might only mean that loading was still under
    // way.
    warm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* target = engine.runtime.createObject("slot");
        // Later checks go through the handle, because the raw pointer may no longer be valid once
        // frames have passed.
        Engine::Handle<Engine::GameObject> targetHandle(target);
        int calls = 0;
        Engine::LogCapture capture;
        // Gone before the data can arrive (a cached bundle delivers within the call).
        if (c.destroyTarget)
            target->destroy();
        if (c.namedMaterial)
            SkeletonAnimUtils::AddToUIAsync(
                target, "ani/soldiers", "footman", [&](Engine::SkeletonGraphic*) { ++calls; },
                "skeletongraphicadditive");
        else
            SkeletonAnimUtils::AddToUIAsync(target, "ani/soldiers", "footman",
                                            c.requester ? Engine::Handle<Engine::Object>(target)
                                                        : Engine::Handle<Engine::Object>(nullptr),
                                            [&](Engine::SkeletonGraphic*) { ++calls; });
        // Waits for the first error line, then settles, so that the exact count below would also
        // catch a repeated line or a late callback.
        if (c.errors > 0) {
            ASSERT_TRUE(stepUntil([&] { return capture.count(Engine::LogLevel::Error, "game object is null") > 0; }));
        }
        settle();
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, "game object is null: ani/soldiers, footman"), c.errors);
        if (c.graphicAdded) {
            ASSERT_TRUE(targetHandle);
            auto* graphic = targetHandle->getComponent<Engine::SkeletonGraphic>();
            ASSERT_NE(graphic, nullptr);
            // The graphic is added before the material is asked for, so a load that never
            // completes leaves it in place without one.
            EXPECT_EQ(graphic->material(), nullptr);
            targetHandle->destroy();
        }
        // Gives the destroyed target a frame before the next row creates its own "slot".
        engine.step(0.02);
    }
}

} // namespace

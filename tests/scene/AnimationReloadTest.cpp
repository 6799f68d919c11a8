/*
 * Drives AnimationReload and MaterialReload against a loader that holds each request until the
 * test answers it, so an answer can fail or come after its owner is gone. The usual order is to
 * fill in the component's fields, step the engine so that the request goes out, inspect the queued
 * request, answer it and check the objects. Runtime and loader live for a whole test, so requests
 * left in the queues carry over from one case of a loop to the next.
 */
#include "EffectTestSupport.h"

#include "battle/view/IUnitIsLocal.h"
#include "engine/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/effect/AnimationReload.h"
#include "scene/effect/AnimationSkinChange.h"
#include "scene/effect/LookAtCamera.h"
#include "scene/effect/MaterialReload.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using HotFix_Common::AnimationReload;
using HotFix_Common::AnimationSkinChange;
using HotFix_Common::MaterialReload;

// Stands in for a battle unit. The skin script needs only the interface on the grandparent, so a
// component with a settable flag is enough.
class SideOfUnit final : public Engine::Component, public HotFix_Common::IUnitIsLocal {
public:
    bool local = false;
    bool IsLocal() override { return local; }
};

// A skeleton without a skin set gives null, which is reported as "default" so that the cases can
// compare plain names.
std::string SkinName(Engine::SkeletonAnimation& animation)
{
    const Engine::Skin* skin = animation.skeleton()->skin();
    return skin ? skin->name : "default";
}

class AnimationReloadTest : public ::testing::Test {
protected:
    Engine::SteppedRuntime engine;
    // Has to stay declared after engine: members are initialised in declaration order, and this
    // initialiser uses engine.runtime.
    std::shared_ptr<EffectTest::HeldEffectLoader> loader =
        std::make_shared<EffectTest::HeldEffectLoader>(engine.runtime);
};

TEST_F(AnimationReloadTest, ArrivesPlacedTurnedToTheCameraAndPlaying)
{
    Engine::GameObject* eye = engine.runtime.createObject("Eye");
    eye->addComponent<Engine::Camera>()->setMain(true);
    eye->transform().setPosition({0.0F, 0.0F, -20.0F});
    Engine::GameObject* effect = engine.runtime.createObject("Effect");
    auto* reload = effect->addComponent<AnimationReload>();
    reload->loader = loader;
    reload->FileName = "arrow_fx";
    reload->Position = {1.0F, 2.0F, 3.0F};
    reload->Scale = {2.0F, 2.0F, 2.0F};
    reload->Animation = "hit";
    reload->Loop = false;
    // The request goes out during this step, so the loader and all other fields must be set before
    // it.
    engine.step();
    ASSERT_EQ(loader->skeletons.size(), 1U);
    EXPECT_EQ(loader->skeletons.front().bundle, "ani/bullets");
    EXPECT_EQ(loader->skeletons.front().name, "arrow_fx");
    // Answering takes the request off the queue. That is why an empty queue at the end shows that
    // the later step did not load again.
    Engine::SkeletonAnimation* animation = loader->AnswerSkeleton();
    Engine::GameObject& object = animation->gameObject();
    EXPECT_EQ(object.parent(), effect);
    EXPECT_EQ(object.name(), "Animation");
    EXPECT_FLOAT_EQ(object.transform().localPosition().y, 2.0F);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 2.0F);
    EXPECT_NE(object.getComponent<HotFix_Common::LookAtCamera>(), nullptr);
    const Engine::TrackEntry* entry = animation->state()->current(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, "hit");
    EXPECT_FALSE(entry->loop);
    engine.step();
    const Engine::Vector3 forward = object.transform().forward();
    // The object sits at (1, 2, 3) and the eye at (0, 0, -20), so this is (-1, -2, -23), about
    // 23.11 long, and forward.z should be near -0.995.
    const Engine::Vector3 toEye = eye->transform().position() - object.transform().position();
    const float length = std::sqrt(toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z);
    EXPECT_NEAR(forward.z, toEye.z / length, 1e-4F) << "looks at the camera";
    EXPECT_EQ(loader->skeletons.size(), 0U) << "loads once";
}

TEST_F(AnimationReloadTest, SkinOfTheSide)
{
    // unit side: none = no IUnitIsLocal on the grandparent.
    struct Case {
        const char* name;
        bool script;
        bool grandparent;
        std::optional<bool> unitIsLocal;
        bool sideSkins;
        const char* skin;
    };
    // Without the script, blue is taken if the skeleton has it. With the script the grandparent
    // decides: a local unit gives blue, while another side or a missing interface gives red. With
    // no grandparent at all the skin is left alone, even though the skeleton has the side skins.
    const Case cases[] = {
        {"no script, skeleton with blue", false, true, std::nullopt, true, "blue"},
        {"no script, skeleton without blue", false, true, std::nullopt, false, "default"},
        {"script, local unit", true, true, true, true, "blue"},
        {"script, other side", true, true, false, true, "red"},
        {"script, grandparent without the interface", true, true, std::nullopt, true, "red"},
        {"script, no grandparent", true, false, std::nullopt, true, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* top = engine.runtime.createObject("Holder");
        Engine::GameObject* unit = nullptr;
        if (c.grandparent) {
            unit = engine.runtime.createObject("Unit");
            top->transform().setParent(&unit->transform());
            // Asks whether a value is present, not whether it is true: false still adds the
            // component, while nullopt leaves the unit without the interface.
            if (c.unitIsLocal)
                unit->addComponent<SideOfUnit>()->local = *c.unitIsLocal;
        }
        Engine::GameObject* effect = engine.runtime.createObject("Effect", &top->transform());
        auto* reload = effect->addComponent<AnimationReload>();
        reload->loader = loader;
        if (c.script)
            reload->Script = effect->addComponent<AnimationSkinChange>();
        engine.step();
        Engine::SkeletonAnimation* animation = loader->AnswerSkeleton(c.sideSkins);
        EXPECT_EQ(SkinName(*animation), c.skin);
        (unit ? unit : top)->destroy();
        engine.step();
    }
}

TEST_F(AnimationReloadTest, WhatArrivesAfterTheComponentIsGoneIsDestroyed)
{
    Engine::GameObject* effect = engine.runtime.createObject("Effect");
    effect->addComponent<AnimationReload>()->loader = loader;
    engine.step();
    // The owner goes while its request is still held by the loader, so the answer below finds no
    // component to receive it.
    effect->destroy();
    engine.step();
    Engine::SkeletonAnimation* animation = loader->AnswerSkeleton();
    // A handle, because a plain pointer could not be asked whether the object is still there after
    // the next step.
    const Engine::Handle<Engine::GameObject> arrived(&animation->gameObject());
    EXPECT_TRUE(arrived->isPendingDestroy());
    engine.step();
    EXPECT_FALSE(arrived.alive());
}

TEST_F(AnimationReloadTest, AFailedLoadChangesNothing)
{
    Engine::GameObject* effect = engine.runtime.createObject("Effect");
    auto* reload = effect->addComponent<AnimationReload>();
    reload->loader = loader;
    engine.step();
    // The second argument makes the load fail.
    loader->AnswerSkeleton(true, true);
    EXPECT_FALSE(reload->m_skeletonAnimation.alive());
    // Not even an empty "Animation" child may be left behind.
    EXPECT_EQ(effect->childCount(), 0U);
}

class MaterialReloadTest : public AnimationReloadTest {
protected:
    // Returns with all names set but nothing requested yet; the caller's next step sends the
    // request. object and renderer point at the latest picture only.
    MaterialReload* Make(const std::string& materialAb, const std::string& material, const std::string& textureAb,
                         const std::string& texture)
    {
        object = engine.runtime.createObject("Picture");
        renderer = object->addComponent<Engine::MeshRenderer>();
        auto* reload = object->addComponent<MaterialReload>();
        reload->loader = loader;
        reload->MaterialAbName = materialAb;
        reload->MaterialName = material;
        reload->TextureAbName = textureAb;
        reload->TextureName = texture;
        return reload;
    }
    Engine::GameObject* object = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
};

TEST_F(MaterialReloadTest, AnyEmptyNameLoadsNothing)
{
    struct Case {
        const char* name;
        const char* names[4];
    };
    // Each case blanks one of the four names and keeps the other three filled. A missing texture
    // name must hold back the material as well, not just the texture.
    for (const Case& c : {Case{"material bundle", {"", "glow", "textures", "glow_tex"}},
                          Case{"material", {"materials", "", "textures", "glow_tex"}},
                          Case{"texture bundle", {"materials", "glow", "", "glow_tex"}},
                          Case{"texture", {"materials", "glow", "textures", ""}}}) {
        SCOPED_TRACE(c.name);
        Make(c.names[0], c.names[1], c.names[2], c.names[3]);
        engine.step();
        EXPECT_TRUE(loader->materials.empty());
        EXPECT_TRUE(loader->textures.empty());
        // No step follows here; the destruction is completed by the next case's step.
        object->destroy();
    }
}

TEST_F(MaterialReloadTest, MaterialThenTextureOnTheRenderer)
{
    Make("materials", "glow", "textures", "glow_tex");
    engine.step();
    ASSERT_EQ(loader->materials.size(), 1U);
    EXPECT_EQ(loader->materials.front().bundle, "materials");
    EXPECT_EQ(loader->materials.front().name, "glow");
    EXPECT_TRUE(loader->textures.empty()) << "the texture waits for the material";
    auto material = std::make_shared<Engine::Material>("Sprites/Default");
    loader->materials.front().callback(material);
    // Calling the callback directly leaves the request in the queue, so the test removes it by
    // hand.
    loader->materials.pop_front();
    EXPECT_EQ(renderer->material(), material);
    ASSERT_NE(material->shader(), nullptr) << "the shader is the runtime's of that name";
    ASSERT_EQ(loader->textures.size(), 1U);
    EXPECT_EQ(loader->textures.front().bundle, "textures");
    EXPECT_EQ(loader->textures.front().name, "glow_tex");
    const std::shared_ptr<const Engine::Texture> texture = Engine::Texture::White();
    loader->textures.front().callback(texture);
    // The texture goes onto the very material that was delivered, which the test sees through its
    // shared pointer.
    EXPECT_EQ(material->mainTexture(), texture);
}

TEST_F(MaterialReloadTest, FailuresAndLateArrivalsChangeNothing)
{
    struct Case {
        const char* name;
        bool materialFails;
        bool goneBeforeMaterial;
        bool goneBeforeTexture;
    };
    for (const Case& c : {Case{"material fails", true, false, false}, Case{"gone before material", false, true, false},
                          Case{"gone before texture", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // Material requests are answered here without being popped, and the last case leaves a
        // texture request too. Uncleared, front() would return an earlier case's request.
        loader->materials.clear();
        loader->textures.clear();
        Make("materials", "glow", "textures", "glow_tex");
        // The renderer may be destroyed before it is checked, so it is reached through a handle
        // that then gives null.
        const Engine::Handle<Engine::MeshRenderer> kept(renderer);
        engine.step();
        auto material = std::make_shared<Engine::Material>("Sprites/Default");
        if (c.goneBeforeMaterial) {
            object->destroy();
            engine.step();
        }
        // A failed load is delivered as a null material.
        loader->materials.front().callback(c.materialFails ? nullptr : material);
        // The first two cases end in this branch, since no texture may be requested without both a
        // material and a living component. The renderer is checked only where it still exists,
        // after the failed load.
        if (!c.goneBeforeTexture) {
            EXPECT_TRUE(loader->textures.empty());
            if (Engine::MeshRenderer* r = kept.get()) {
                EXPECT_EQ(r->material(), nullptr) << "the renderer stays as it was";
            }
            // In the second case the object is already gone, and the pointer must not be used
            // again.
            if (!c.goneBeforeMaterial)
                object->destroy();
            engine.step();
            continue;
        }
        // The material arrived in time, so the texture request is out before the object is
        // destroyed.
        ASSERT_EQ(loader->textures.size(), 1U);
        object->destroy();
        engine.step();
        loader->textures.front().callback(Engine::Texture::White());
        // The test's own shared pointer keeps the material alive past its renderer, so a late
        // texture would show here.
        EXPECT_EQ(material->mainTexture(), nullptr);
    }
}

} // namespace

/*
 * Checks two components that recolour a picture for a side. ChangeColor writes a colour and an
 * alpha scale into the renderer's own material instance, leaves the shared material alone and
 * skips a colour that hardly differs from the last one applied. ChangeMaterial instead swaps the
 * renderer's whole material for the blue or the red one. Both are driven directly on objects built
 * in the test, and both must tolerate an object without a renderer.
 */
#include "EffectTestSupport.h"

#include "engine/render/MeshRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/effect/ChangeColor.h"
#include "scene/effect/ChangeMaterial.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::ChangeColor;
using HotFix_Common::ChangeMaterial;
using HotFix_Common::ColorSide;

class ChangeColorTest : public ::testing::Test {
protected:
    Engine::SteppedRuntime engine;
};

TEST_F(ChangeColorTest, TintsTheRenderersOwnMaterialOnce)
{
    struct Case {
        const char* name;
        bool mesh;
        bool skeleton;
    };
    for (const Case c :
         {Case{"mesh", true, false}, Case{"skeleton", false, true}, Case{"both: the mesh", true, true}}) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* o = engine.runtime.createObject("Picture");
        auto shared = std::make_shared<Engine::Material>("Sprites/Default");
        Engine::RenderComponent* mesh = c.mesh ? o->addComponent<Engine::MeshRenderer>() : nullptr;
        Engine::RenderComponent* skeleton = c.skeleton ? EffectTest::AddSkeleton(*o) : nullptr;
        // With both renderers present the mesh is the one expected to be tinted, and the skeleton
        // must not even get a material instance.
        Engine::RenderComponent* tinted = mesh ? mesh : skeleton;
        tinted->setMaterial(shared);
        auto* change = o->addComponent<ChangeColor>();
        change->SetColor(1.0F, 0.5F, 0.25F, 0.8F);
        ASSERT_TRUE(tinted->hasInstanceMaterial());
        const Engine::Material& own = *tinted->material();
        EXPECT_FLOAT_EQ(own.properties().getFloat("_AlphaScale"), 0.8F);
        EXPECT_FLOAT_EQ(own.color().g, 0.5F);
        EXPECT_FALSE(shared->properties().has("_Color")) << "the shared material is not touched";
        if (skeleton && mesh) {
            EXPECT_FALSE(skeleton->hasInstanceMaterial());
        }
        // The same colour again (within 1e-10 squared) touches nothing.
        tinted->instanceMaterial().setColor({0, 0, 0, 1});
        // The black set just before is a probe: green stays 0 if the call is skipped and returns
        // to 0.5 if it is applied. An alpha step of 5e-6 squares to 2.5e-11, below the 1e-10
        // limit, so it is skipped. The later step from 0.8 to 0.9 squares to about 0.01 and is
        // applied.
        change->SetColor(1.0F, 0.5F, 0.25F, 0.8F + 5e-6F);
        EXPECT_FLOAT_EQ(tinted->material()->color().g, 0.0F);
        change->SetColor(1.0F, 0.5F, 0.25F, 0.9F);
        EXPECT_FLOAT_EQ(tinted->material()->color().g, 0.5F);
        o->destroy();
        engine.step();
    }
}

// If the colour were stored without a renderer, the second identical call would look like a repeat
// and be skipped, and a renderer added later would stay untinted.
TEST_F(ChangeColorTest, WithoutARendererTheColourIsNotRemembered)
{
    Engine::GameObject* o = engine.runtime.createObject("Bare");
    auto* change = o->addComponent<ChangeColor>();
    change->SetColor(1.0F, 1.0F, 1.0F, 1.0F);
    EXPECT_FLOAT_EQ(change->m_currentColor.a, 0.0F);
    auto* mesh = o->addComponent<Engine::MeshRenderer>();
    change->SetColor(1.0F, 1.0F, 1.0F, 1.0F);
    EXPECT_TRUE(mesh->hasInstanceMaterial()) << "applied once a renderer is there";
    EXPECT_FLOAT_EQ(change->m_currentColor.a, 1.0F);
}

TEST_F(ChangeColorTest, ChangeMaterialPicksTheSidesMaterial)
{
    auto blue = std::make_shared<Engine::Material>("Sprites/Default");
    auto red = std::make_shared<Engine::Material>("Sprites/Default");
    Engine::GameObject* o = engine.runtime.createObject("Banner");
    auto* mesh = o->addComponent<Engine::MeshRenderer>();
    auto* change = o->addComponent<ChangeMaterial>();
    change->BlueMaterial = blue;
    change->RedMaterial = red;
    struct Case {
        ColorSide side;
        std::shared_ptr<Engine::Material> expected;
    };
    // None has no material of its own and gets the red one.
    for (const Case& c : {Case{ColorSide::Blue, blue}, Case{ColorSide::Red, red}, Case{ColorSide::None, red}}) {
        SCOPED_TRACE(static_cast<int>(c.side));
        change->SetMaterial(c.side);
        // Compares pointers: the renderer holds the very material that was assigned, not an
        // instance of it.
        EXPECT_EQ(mesh->material(), c.expected);
    }
    Engine::GameObject* bare = engine.runtime.createObject("Bare");
    bare->addComponent<ChangeMaterial>()->SetMaterial(ColorSide::Blue); // nothing to change, no fault
}

} // namespace

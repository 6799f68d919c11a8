// The engine's side of a hand card: the ground ray through the main camera
// hits only layer 9 and reports a miss as none; the one range preview comes
// from the object pool, is sized, moved onto the ground and parked once
// however often a hold ends; the cancel area answers for its first
// rectangle and starts hidden; the slots show the local player's hand.

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scene/hud/BattleCardDragCancelRange.h"
#include "scene/hud/SceneHandCardScene.h"
#include "scene/pool/LoadPreloadRes.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::BattleCardDragCancelRange;
using HotFix_Common::LoadPreloadRes;
using HotFix_Common::PoolLoader;
using HotFix_Common::SceneHandCardScene;

// Range previews made when the test lets them arrive.
class PreviewLoader final : public PoolLoader {
public:
    explicit PreviewLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        requests.push_back(bundle + "/" + name);
        pending.push_back(std::move(callback));
    }
    void CreateSkeleton(const std::string&, const std::string&, Callback) override {}
    void ArriveOne()
    {
        Callback callback = std::move(pending.front());
        pending.pop_front();
        Engine::GameObject* made = m_runtime.createObject("AttackDistance");
        made->addComponent<Engine::DecalProjector>();
        callback(made);
    }

    std::deque<Callback> pending;
    std::vector<std::string> requests;

private:
    Engine::Runtime& m_runtime;
};

class HandCardScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.runtime.screen().setSize(1280, 720);
        Engine::GameObject* eye = engine.runtime.createObject("Main Camera");
        eye->transform().setPosition({0, 10, 0});
        eye->transform().setLocalRotation(Engine::Quaternion::euler(90, 0, 0)); // straight down
        camera = eye->addComponent<Engine::Camera>();
        camera->setMain(true);
        camera->setOrthographic(true);
        camera->setOrthographicSize(5);
        ground = engine.runtime.createObject("Ground");
        ground->setLayer(9);
        ground->transform().setPosition({0, -0.05F, 0});
        ground->addComponent<Engine::BoxCollider>()->size = {4, 0.1F, 4};
        card = engine.runtime.createObject("card (1)");
        pool = LoadPreloadRes::getInstance();
        ASSERT_NE(pool, nullptr);
        pool->SetLoader(loader);
        engine.steps(1);
    }

    Engine::SteppedRuntime engine;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* ground = nullptr;
    Engine::GameObject* card = nullptr;
    LoadPreloadRes* pool = nullptr;
    std::shared_ptr<PreviewLoader> loader = std::make_shared<PreviewLoader>(engine.runtime);
};

TEST_F(HandCardScene, TheGroundRayHitsLayerNineOnlyAndAMissIsNone)
{
    SceneHandCardScene scene(*card);
    // A box on another layer over the ground is passed through.
    Engine::GameObject* roof = engine.runtime.createObject("Roof");
    roof->transform().setPosition({0, 2, 0});
    roof->addComponent<Engine::BoxCollider>()->size = {10, 0.1F, 10};
    engine.steps(1);
    const Engine::Vector3 centre = camera->worldToScreenPoint({0.5F, 0, -0.5F});
    const std::optional<Engine::Vector3> hit = scene.GroundHit({centre.x, centre.y});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, 0.5F, 1e-3F);
    EXPECT_NEAR(hit->y, 0.0F, 1e-3F);
    EXPECT_NEAR(hit->z, -0.5F, 1e-3F);
    EXPECT_TRUE(scene.LastHit().has_value());
    // Beyond the ground's edge: nothing, and the last hit is dropped.
    const Engine::Vector3 off = camera->worldToScreenPoint({4.5F, 0, 0});
    EXPECT_FALSE(scene.GroundHit({off.x, off.y}).has_value());
    EXPECT_FALSE(scene.LastHit().has_value());
    // No main camera: no ray.
    camera->setMain(false);
    EXPECT_FALSE(scene.GroundHit({centre.x, centre.y}).has_value());
}

TEST_F(HandCardScene, TheOneRangePreviewComesFromThePoolLiesOnTheGroundAndIsParkedOnce)
{
    SceneHandCardScene scene(*card);
    int arrived = 0;
    scene.TakeRangePreview([&] { ++arrived; });
    ASSERT_EQ(loader->requests, std::vector<std::string>{"templates/battle/AttackDistance"});
    EXPECT_EQ(arrived, 0);
    loader->ArriveOne();
    ASSERT_EQ(arrived, 1);
    ASSERT_TRUE(scene.HasRangePreview());
    Engine::GameObject* preview = SceneHandCardScene::RangePreview();
    auto* decal = preview->getComponent<Engine::DecalProjector>();
    EXPECT_TRUE(preview->activeSelf());
    EXPECT_NE(decal->texture, nullptr) << "the ring drawn when the template has no picture";

    // Sized on both axes, the decal on or off by card kind.
    scene.SetRangePreview(4.48F, false);
    EXPECT_FLOAT_EQ(decal->size.x, 4.48F);
    EXPECT_FLOAT_EQ(decal->size.y, 4.48F);
    EXPECT_FALSE(decal->enabled());
    scene.SetRangePreview(2.24F, true);
    EXPECT_TRUE(decal->enabled());
    // Put at height 2 over the pointer's ground hit; the decal falls onto the ground.
    const Engine::Vector3 at = camera->worldToScreenPoint({1, 0, 1});
    ASSERT_TRUE(scene.GroundHit({at.x, at.y}).has_value());
    scene.MoveRangePreview({1, 2, 1});
    EXPECT_NEAR(preview->transform().position().y + decal->heightOffset, 0.02F, 1e-4F);

    // A hold that ends twice (energy gone, then the drop) parks it once.
    scene.ParkRangePreview();
    scene.ParkRangePreview();
    EXPECT_EQ(pool->ParkedCount("AttackDistance"), 1U);
    EXPECT_TRUE(SceneHandCardScene::RangePreviewParked());
    EXPECT_FALSE(preview->activeSelf());

    // The next drag takes the parked one at once, with no new load.
    SceneHandCardScene other(*engine.runtime.createObject("card (2)"));
    other.TakeRangePreview([&] { ++arrived; });
    EXPECT_EQ(arrived, 2);
    EXPECT_EQ(SceneHandCardScene::RangePreview(), preview);
    EXPECT_EQ(loader->requests.size(), 1U);
    EXPECT_EQ(pool->ParkedCount("AttackDistance"), 0U);
}

TEST_F(HandCardScene, APreviewThatArrivesAfterItsCardWentIsParked)
{
    auto scene = std::make_unique<SceneHandCardScene>(*card);
    int arrived = 0;
    scene->TakeRangePreview([&] { ++arrived; });
    card->destroy();
    engine.steps(1);
    loader->ArriveOne();
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(pool->ParkedCount("AttackDistance"), 1U);
}

TEST_F(HandCardScene, TheCancelAreaStartsHiddenAndAnswersForItsFirstRectangle)
{
    Engine::GameObject* area = engine.runtime.createObject("CardDragCancelRange");
    area->addComponent<Engine::RectTransform>();
    Engine::GameObject* first = engine.runtime.createObject("range1", &area->transform());
    auto* rect = first->addComponent<Engine::RectTransform>();
    rect->setSizeDelta({200, 100});
    first->transform().setPosition({100, 100, 0}); // 0..200 x 50..150 on the screen
    first->addComponent<Engine::Image>();
    auto* cancel = area->addComponent<BattleCardDragCancelRange>();
    engine.steps(1);
    ASSERT_EQ(BattleCardDragCancelRange::getInstance(), cancel);
    EXPECT_FALSE(area->activeSelf());
    EXPECT_TRUE(cancel->InRange());

    SceneHandCardScene scene(*card);
    scene.ShowCancelArea();
    EXPECT_TRUE(area->activeSelf());
    EXPECT_FALSE(cancel->InRange()) << "shown as outside";
    EXPECT_TRUE(scene.CancelAreaContains({150, 120}));
    EXPECT_TRUE(cancel->InRange());
    EXPECT_FALSE(scene.CancelAreaContains({250, 120}));
    EXPECT_FALSE(cancel->InRange());
    scene.HideCancelArea();
    EXPECT_FALSE(area->activeSelf());

    area->destroy();
    engine.steps(1);
    EXPECT_EQ(BattleCardDragCancelRange::getInstance(), nullptr);
    EXPECT_FALSE(scene.CancelAreaContains({150, 120})) << "no area, nothing cancels";
}

} // namespace

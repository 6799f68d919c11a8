// sim-float: the render placement is checked on the engine's float vectors
// The render placement of a simulated object: between its last and current
// logic positions, on the ground under the current one.

#include "battle/model/unit/BaseObject.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/testing/FakeRayCaster.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using HotFix_Common::BaseObject;
using HotFix_Common::SceneBoundObject;
using LockStep::FixVector3;

// Checks how updateRenderPosition turns an object's last and current logic positions, a frame
// fraction and one downward ray into the position of its scene object. The fixture puts a fake ray
// caster into the static pointer that scene-bound objects share, and takes it out after each test.
// One test goes through fractions and ground hits and checks the ray itself. The other shows that
// dead, out-of-battle and unbound objects neither move nor cast.
class SceneBoundObjectTest : public ::testing::Test {
protected:
    void SetUp() override { SceneBoundObject::s_groundRayCaster = &ground; }
    // The pointer is static and outlives the fixture, so it is cleared before ground is destroyed.
    void TearDown() override { SceneBoundObject::s_groundRayCaster = nullptr; }

    // Ground at height 0.5 where x is below 3; none beyond.
    void GroundUpToX3()
    {
        ground.SetResponder([](const Engine::FakeRayCaster::Cast& c) -> std::optional<Engine::RaycastHit> {
            // x exactly 3 already has no ground.
            if (c.origin.x >= 3.0F)
                return std::nullopt;
            Engine::RaycastHit hit;
            hit.point = {c.origin.x, 0.5F, c.origin.z};
            return hit;
        });
    }

    Engine::SteppedRuntime engine;
    Engine::FakeRayCaster ground;
};

TEST_F(SceneBoundObjectTest, PlacesBetweenTheLogicPositionsOnTheGroundUnderTheCurrentOne)
{
    GroundUpToX3();
    const struct {
        const char* name;
        FixVector3 last;
        FixVector3 current;
        // Exactly 0 is a case of its own: it gives the current position, while a negative value is
        // clamped and gives the last one. With x going from 0 to 2, fraction 0 places at 2 but -1
        // places at 0.
        float fraction;
        bool movable;
        Engine::Vector3 expected;
    } cases[]{
        {"fraction 0: on the logic position", FixVector3(0, 0, 0), FixVector3(2, 1, 2), 0.0F, true, {2, 0.5F, 2}},
        {"half way, height from the ground", FixVector3(0, 0, 0), FixVector3(2, 1, 2), 0.5F, true, {1, 0.5F, 1}},
        {"above 1 counts as 1", FixVector3(0, 0, 0), FixVector3(2, 1, 2), 3.0F, true, {2, 0.5F, 2}},
        {"below 0 counts as 0", FixVector3(0, 0, 0), FixVector3(2, 1, 2), -1.0F, true, {0, 0.5F, 0}},
        {"not movable: on the logic position", FixVector3(0, 0, 0), FixVector3(2, 1, 2), 0.5F, false, {2, 0.5F, 2}},
        {"no ground: the height interpolated", FixVector3(0, 0, 0), FixVector3(4, 2, 0), 0.5F, true, {2, 1, 0}},
        {"no ground, fraction 0: the logic height", FixVector3(0, 0, 0), FixVector3(4, 2, 0), 0.0F, true, {4, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseObject object;
        object.m_sceneObject = Engine::GameObject::create("unit");
        object.m_bIsInBattle = true;
        object.m_movable = c.movable;
        object.m_fixv3LogicPosition = c.last;
        // This must come before the move below: it stores c.last as the start of the
        // interpolation.
        object.recordLastPos();
        object.SetLogicPosition(c.current, true);
        // The caster is shared by all cases, so earlier casts would spoil the count.
        ground.ClearCasts();
        object.updateRenderPosition(c.fraction);
        const Engine::Vector3 placed = object.m_sceneObject->transform().localPosition();
        EXPECT_FLOAT_EQ(placed.x, c.expected.x);
        EXPECT_FLOAT_EQ(placed.y, c.expected.y);
        EXPECT_FLOAT_EQ(placed.z, c.expected.z);
        // One ray from 10 above the current logic position, down, 20 long, layer 9 only.
        ASSERT_EQ(ground.Casts().size(), 1u);
        EXPECT_FLOAT_EQ(ground.Casts()[0].origin.x, static_cast<float>(c.current.x));
        EXPECT_FLOAT_EQ(ground.Casts()[0].direction.y, -1.0F);
        EXPECT_FLOAT_EQ(ground.Casts()[0].origin.y, static_cast<float>(c.current.y) + 10.0F);
        EXPECT_FLOAT_EQ(ground.Casts()[0].maxDistance, 20.0F);
        // 512 is 1 << 9, the mask of layer 9 alone.
        EXPECT_EQ(ground.Casts()[0].layerMask, 512u);
        object.destroySceneObject();
    }
}

TEST_F(SceneBoundObjectTest, KilledOutOfBattleAndUnboundObjectsStayWhereTheyAre)
{
    GroundUpToX3();
    for (const std::string which : {"killed", "not in battle", "no scene object"}) {
        SCOPED_TRACE(which);
        BaseObject object;
        // Kept in its own pointer so the unbound case can still check and destroy it.
        Engine::GameObject* scene = Engine::GameObject::create("unit");
        // Far from the logic position (1, 0, 1), which has ground under it, so a wrong placement
        // would show.
        scene->transform().setLocalPosition({9, 9, 9});
        object.m_sceneObject = which == "no scene object" ? nullptr : scene;
        object.m_bIsInBattle = which != "not in battle";
        if (which == "killed")
            object.killSelf();
        object.SetLogicPosition(FixVector3(1, 0, 1), false);
        ground.ClearCasts();
        object.updateRenderPosition(0.5F);
        EXPECT_FLOAT_EQ(scene->transform().localPosition().x, 9.0F);
        EXPECT_TRUE(ground.Casts().empty());
        scene->destroy();
    }
}

} // namespace

/*
 * Casts rays against boxes and height fields and checks distance, layer and normal of the hit. A
 * collider belongs to one layer, and a cast carries a mask with one bit per layer, so a collider
 * whose bit is missing is passed through. The nearest remaining surface wins, and among equal
 * distances the collider added first. The last test covers the fake ray caster, which records its
 * casts and takes its answers from a function supplied by the test.
 */
#include "engine/physics/CollisionWorld.h"
#include "engine/testing/FakeRayCaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using Engine::CollisionWorld;
using Engine::HeightField;
using Engine::RayCaster;
using Engine::Vector3;

// All 32 bits set, one for each layer from 0 to 31.
constexpr std::uint32_t kAll = 0xffffffffu;

// Makes a square grid with count samples along each side. The samples span (count - 1) * spacing,
// so five samples at spacing 1 cover 0 to 4.
HeightField flatField(float height, int count, float spacing = 1.0f, float origin = 0.0f)
{
    HeightField f;
    f.originX = origin;
    f.originZ = origin;
    f.spacing = spacing;
    f.countX = count;
    f.countZ = count;
    f.heights.assign(static_cast<std::size_t>(count * count), height);
    return f;
}

TEST(CollisionWorld, DownwardRayHitsBoxTopWithDistanceNormalAndLayer)
{
    CollisionWorld world;
    world.AddBox({-1, 0, -1}, {1, 2, 1}, 9);
    const auto hit = world.Raycast({0.5f, 10, 0.5f}, Engine::kDown, 20, RayCaster::LayerBit(9));
    ASSERT_TRUE(hit);
    // The ray starts at y 10 and the box ends at y 2, hence 8.
    EXPECT_FLOAT_EQ(hit->distance, 8.0f);
    EXPECT_EQ(hit->layer, 9);
    EXPECT_EQ(hit->normal, (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(hit->point.y, 2.0f);
}

TEST(CollisionWorld, LayerMaskDistanceAndStartInsideDecideTheHit)
{
    CollisionWorld world;
    world.AddBox({-1, 4, -1}, {1, 5, 1}, 3);  // higher, layer 3
    world.AddBox({-1, 0, -1}, {1, 1, 1}, 10); // lower, layer 10
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        std::uint32_t mask;
        bool hits;
        int layer;
        float distance;
    };
    // The box tops are at y 5 and y 1, so a ray from y 10 travels 5 or 9. The mask 1536 is 512 +
    // 1024, the bits of layers 9 and 10, and so leaves out layer 3. A ray that starts inside a box
    // does not hit that box: from y 4.5 it goes on to the lower one, 3.5 away. Distances are in
    // world units whatever the length of the direction.
    const Case cases[] = {
        {"nearest of all layers", {0, 10, 0}, {0, -1, 0}, 20, kAll, true, 3, 5},
        {"mask skips the nearer box", {0, 10, 0}, {0, -1, 0}, 20, 1536, true, 10, 9},
        {"mask with neither layer", {0, 10, 0}, {0, -1, 0}, 20, RayCaster::LayerBit(9), false, 0, 0},
        {"too short to reach", {0, 10, 0}, {0, -1, 0}, 4.9f, kAll, false, 0, 0},
        {"direction is normalised", {0, 10, 0}, {0, -7, 0}, 20, kAll, true, 3, 5},
        {"zero direction hits nothing", {0, 10, 0}, {0, 0, 0}, 20, kAll, false, 0, 0},
        {"starts inside the upper box", {0, 4.5f, 0}, {0, -1, 0}, 20, kAll, true, 10, 3.5f},
        {"beside both boxes", {3, 10, 0}, {0, -1, 0}, 20, kAll, false, 0, 0},
        {"sideways into a face", {-5, 0.5f, 0}, {1, 0, 0}, 20, kAll, true, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        ASSERT_EQ(hit.has_value(), c.hits);
        // For a miss the layer and distance in the table are mere fillers and are not compared.
        if (hit) {
            EXPECT_EQ(hit->layer, c.layer);
            EXPECT_FLOAT_EQ(hit->distance, c.distance);
        }
    }
    const auto side = world.Raycast({-5, 0.5f, 0}, {1, 0, 0}, 20, kAll);
    ASSERT_TRUE(side);
    // The normal points back against the ray, out of the face at x = -1.
    EXPECT_EQ(side->normal, (Vector3{-1, 0, 0}));
}

TEST(CollisionWorld, HeightFieldGivesHeightAndSlopeNormal)
{
    CollisionWorld world;
    world.AddHeightField(flatField(2.0f, 5), 9);
    // The point lies between samples, so the height is worked out from those around it.
    const auto flat = world.Raycast({1.3f, 10, 2.7f}, Engine::kDown, 20, 1536);
    ASSERT_TRUE(flat);
    EXPECT_FLOAT_EQ(flat->distance, 8.0f);
    EXPECT_EQ(flat->layer, 9);
    EXPECT_NEAR(flat->normal.y, 1.0f, 1e-6f);

    // A ramp rising 1 per unit along x: the normal leans 45 degrees.
    CollisionWorld ramp;
    HeightField f = flatField(0.0f, 4);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            f.heights[static_cast<std::size_t>(i + j * 4)] = static_cast<float>(i);
    ramp.AddHeightField(f, 9);
    const auto hit = ramp.Raycast({1.5f, 10, 1.5f}, Engine::kDown, 20, 1536);
    ASSERT_TRUE(hit);
    // At x 1.5 the ramp is 1.5 high, so the ray travels 10 - 1.5 = 8.5. The normal is (-1, 1, 0)
    // brought to length 1, leaning back down the slope.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-5f);

    EXPECT_FALSE(world.Raycast({-0.5f, 10, 1}, Engine::kDown, 20, kAll)) << "outside the samples";
    EXPECT_FALSE(world.Raycast({1, 10, 1}, Engine::kDown, 7.9f, kAll)) << "short of the surface";
}

TEST(CollisionWorld, EqualDistancesGoToTheColliderAddedFirst)
{
    CollisionWorld world;
    // The field covers 0 to 2 on both axes at height 1, level with the box top, so both surfaces
    // are 4 below the ray's start.
    world.AddHeightField(flatField(1.0f, 3), 10);
    world.AddBox({0, 0, 0}, {2, 1, 2}, 9);
    const auto hit = world.Raycast({1, 5, 1}, Engine::kDown, 20, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->layer, 10);
    EXPECT_EQ(world.ColliderCount(), 2u);
    world.Clear();
    EXPECT_FALSE(world.Raycast({1, 5, 1}, Engine::kDown, 20, kAll));
}

TEST(CollisionWorld, RejectsBadColliders)
{
    CollisionWorld world;
    // Layers run from 0 to 31, one per mask bit. Also refused are a box whose minimum lies above
    // its maximum, a height list with 8 entries for a 3 by 3 grid, and a spacing of zero.
    EXPECT_THROW(world.AddBox({0, 0, 0}, {1, 1, 1}, 32), std::invalid_argument);
    EXPECT_THROW(world.AddBox({0, 0, 0}, {1, 1, 1}, -1), std::invalid_argument);
    EXPECT_THROW(world.AddBox({0, 2, 0}, {1, 1, 1}, 0), std::invalid_argument);
    HeightField wrongCount = flatField(0, 3);
    wrongCount.heights.pop_back();
    EXPECT_THROW(world.AddHeightField(wrongCount, 0), std::invalid_argument);
    EXPECT_THROW(world.AddHeightField(flatField(0, 3, 0.0f), 0), std::invalid_argument);
    // A refused collider is not kept in part: the world is still empty after all five throws.
    EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST(FakeRayCaster, RecordsCastsInOrderAndAnswersFromTheResponder)
{
    Engine::FakeRayCaster fake;
    // Without a responder a cast hits nothing, yet it is recorded; it is the first of the three
    // counted below.
    EXPECT_FALSE(fake.Raycast({1, 2, 3}, Engine::kDown, 20, 1536));
    // The answer is derived from the cast, x as the distance and a negative x as a miss, so the
    // test can tell that the responder saw the right ray.
    fake.SetResponder([](const Engine::FakeRayCaster::Cast& cast) -> std::optional<Engine::RaycastHit> {
        if (cast.origin.x < 0)
            return std::nullopt;
        Engine::RaycastHit hit;
        hit.distance = cast.origin.x;
        hit.layer = 10;
        return hit;
    });
    const auto hit = fake.Raycast({4, 10, 0}, Engine::kDown, 20, 1536);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 4);
    EXPECT_FALSE(fake.Raycast({-1, 10, 0}, Engine::kDown, 20, 1536));
    ASSERT_EQ(fake.Casts().size(), 3u);
    EXPECT_EQ(fake.Casts()[1].origin, (Vector3{4, 10, 0}));
    EXPECT_EQ(fake.Casts()[1].layerMask, 1536u);
    EXPECT_FLOAT_EQ(fake.Casts()[2].maxDistance, 20);
    fake.ClearCasts();
    EXPECT_TRUE(fake.Casts().empty());
}

} // namespace

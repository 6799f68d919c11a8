/*
 * Checks bodies, triggers, ray casts and the polygon test against values worked out by hand. Each
 * physics test builds its own runtime, places colliders or bodies, and either steps frames, which
 * run the fixed physics steps, or casts rays at the scene directly. Trigger callbacks write to a
 * journal or to counters, so both the number of events and their order can be compared. The
 * polygon test needs no runtime.
 */
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Polygon2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Rigidbody;
using Engine::Vector3;

// One frame of 0.1 s runs five fixed steps of 0.02 s.
constexpr double kFrame = 0.1;

TEST(RigidbodyTest, MotionOverOneSecondOfFixedSteps)
{
    struct Case {
        const char* name;
        bool gravity;
        bool kinematic;
        float drag;
        Vector3 force;
        Rigidbody::ForceMode mode;
        Vector3 velocity;
        Vector3 position;
    };
    using M = Rigidbody::ForceMode;
    // Fifty steps of semi-implicit Euler: y = -g dt^2 n(n+1)/2 = -5.0031 under gravity.
    const Case cases[] = {
        {"falls", true, false, 0.0f, {}, M::Force, {0, -9.81f, 0}, {0, -5.0031f, 0}},
        {"impulse once", false, false, 0.0f, {2, 0, 0}, M::Impulse, {1, 0, 0}, {1, 0, 0}},
        {"velocity change once", false, false, 0.0f, {0, 0, 3}, M::VelocityChange, {0, 0, 3}, {0, 0, 3}},
        {"kinematic ignores everything", true, true, 0.0f, {5, 5, 5}, M::Impulse, {0, 0, 0}, {0, 0, 0}},
        {"drag slows", false, false, 1.0f, {0, 0, 3}, M::VelocityChange, {0, 0, 1.1145f}, {0, 0, 1.8872f}},
    };
    // The drag row fits a division by 1 + drag * dt in each step: 3 / 1.02^50 is about 1.1146. The
    // exact parabola would put the falling body at -4.905, outside the tolerance, so that row
    // holds the integrator to updating velocity before position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        auto* body = engine.runtime.createObject("Ball")->addComponent<Rigidbody>();
        body->mass = 2.0f;
        body->useGravity = c.gravity;
        body->isKinematic = c.kinematic;
        body->drag = c.drag;
        // Applied once, before the first step. An impulse is divided by the mass, so 2 on a mass
        // of 2 gives a speed of 1; a velocity change ignores the mass, so 3 stays 3.
        body->addForce(c.force, c.mode);
        // Ten frames of five fixed steps make the fifty steps, one second in all.
        engine.steps(10, kFrame);
        EXPECT_NEAR(body->velocity.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(body->velocity.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(body->velocity.z, c.velocity.z, 1e-3f);
        const Vector3 p = body->transform().position();
        EXPECT_NEAR(p.x, c.position.x, 2e-3f);
        EXPECT_NEAR(p.y, c.position.y, 2e-3f);
        EXPECT_NEAR(p.z, c.position.z, 2e-3f);
    }
}

TEST(RigidbodyTest, KinematicMovesWhereItIsSent)
{
    Engine::SteppedRuntime engine;
    auto* body = engine.runtime.createObject("Door")->addComponent<Rigidbody>();
    body->isKinematic = true;
    body->movePosition({0.0f, 0.0f, 1.0f});
    // A frame of 0.02 s is one fixed step. Covering 1 unit in it gives the velocity of 1 / 0.02 =
    // 50 checked below.
    engine.step(0.02);
    EXPECT_EQ(body->transform().position(), (Vector3{0.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(body->velocity.z, 50.0f, 1e-2f);
    // A force that is not finite is refused by an exception.
    EXPECT_THROW(body->addForce({std::numeric_limits<float>::infinity(), 0, 0}), std::invalid_argument);
}

TEST(TriggerTest, EnterAndExitInCreationOrderByLayer)
{
    Engine::SteppedRuntime engine;
    std::vector<std::string> journal;
    // Makes a trigger whose callbacks write "name+other" on enter and "name-other" on exit, so one
    // list holds the events of both triggers in the order they fire.
    auto trigger = [&](const char* name, Vector3 at, std::uint32_t mask, bool sphere) -> Engine::Collider* {
        Engine::GameObject* o = engine.runtime.createObject(name);
        o->transform().setPosition(at);
        Engine::Collider* c = nullptr;
        if (sphere)
            c = o->addComponent<Engine::SphereCollider>();
        else
            c = o->addComponent<Engine::BoxCollider>();
        c->isTrigger = true;
        c->triggerLayerMask = mask;
        c->onTriggerEnter = [&journal, name](Engine::Collider& other) {
            journal.push_back(std::string(name) + "+" + other.gameObject().name());
        };
        c->onTriggerExit = [&journal, name](Engine::Collider& other) {
            journal.push_back(std::string(name) + "-" + other.gameObject().name());
        };
        return c;
    };
    // Zone, at the origin, listens to layer 15 only. Aura, three units along x, listens to every
    // layer.
    trigger("Zone", {0, 0, 0}, Engine::RayCaster::LayerBit(15), false);
    trigger("Aura", {3, 0, 0}, 0xFFFFFFFFu, true);
    // Each mover drifts along x at 1 unit per second, with gravity off so that it stays level with
    // the triggers.
    auto mover = [&](const char* name, Vector3 at, int layer) {
        Engine::GameObject* o = engine.runtime.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        o->addComponent<Engine::SphereCollider>()->radius = 0.25f;
        auto* body = o->addComponent<Rigidbody>();
        body->useGravity = false;
        body->velocity = {1.0f, 0.0f, 0.0f};
        return o;
    };
    mover("Knight", {-1.0f, 0, 0}, 15);
    // Starts 0.2 units behind Knight, so it reaches each trigger about 0.2 s, or two frames,
    // later.
    mover("Archer", {-1.2f, 0, 0}, 15);
    mover("Ghost", {-1.0f, 0, 0}, 9); // not on the zone's layer
    // Six seconds carry Knight from -1 to 5, through both triggers and out again.
    engine.steps(60, kFrame);
    // Ghost travels exactly with Knight but is missing from Zone's events because of its layer.
    // The two meet Aura in the same step, where Knight comes first because it was created first.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Zone+Knight", "Zone+Archer", "Zone-Knight", "Zone-Archer", "Aura+Knight",
                                        "Aura+Ghost", "Aura+Archer", "Aura-Knight", "Aura-Ghost", "Aura-Archer"}));
}

TEST(TriggerTest, DisabledOrDestroyedCollidersLeaveQuietly)
{
    Engine::SteppedRuntime engine;
    int enters = 0;
    int exits = 0;
    auto* zone = engine.runtime.createObject("Zone")->addComponent<Engine::BoxCollider>();
    zone->isTrigger = true;
    // Large enough to hold A and B, which both stand at the origin, so the first frame gives two
    // enters. Neither has a Rigidbody, so a trigger reports plain colliders as well.
    zone->size = {4, 4, 4};
    zone->onTriggerEnter = [&](Engine::Collider&) { ++enters; };
    zone->onTriggerExit = [&](Engine::Collider&) { ++exits; };
    Engine::GameObject* a = engine.runtime.createObject("A");
    a->addComponent<Engine::BoxCollider>();
    Engine::GameObject* b = engine.runtime.createObject("B");
    b->addComponent<Engine::SphereCollider>();
    engine.step(kFrame);
    EXPECT_EQ(enters, 2);
    a->setActive(false); // an inactive collider has left
    engine.step(kFrame);
    // One exit, for A alone; B is still inside.
    EXPECT_EQ(exits, 1);
    b->destroy(); // destroyed: dropped without an exit
    engine.steps(2, kFrame);
    EXPECT_EQ(exits, 1);
    // Coming back counts as a new enter: 2 + 1 = 3.
    a->setActive(true);
    engine.step(kFrame);
    EXPECT_EQ(enters, 3);
}

TEST(PhysicsSceneTest, RaysHitTheNearestColliderOnTheMask)
{
    Engine::SteppedRuntime engine;
    // A sphere of radius 1 and a box of size 2 both reach one unit from their centre, which keeps
    // the expected distances whole.
    auto place = [&](const char* name, Vector3 at, int layer, bool sphere) {
        Engine::GameObject* o = engine.runtime.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        if (sphere)
            o->addComponent<Engine::SphereCollider>()->radius = 1.0f;
        else
            o->addComponent<Engine::BoxCollider>()->size = {2, 2, 2};
    };
    place("Ground", {0, -2, 0}, 9, false);
    place("Rock", {0, 0, 10}, 9, true);
    place("Wall", {0, 0, 5}, 4, false);
    // Stands at the origin, across the rays that run along z. The ray on every layer is still
    // expected to hit the wall, so triggers do not stop rays.
    auto* t = engine.runtime.createObject("Trigger")->addComponent<Engine::BoxCollider>();
    t->isTrigger = true;
    const Engine::PhysicsScene& physics = engine.runtime.physics();
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        std::uint32_t mask;
        bool hit;
        float distance;
        Vector3 normal;
    };
    const std::uint32_t ground = Engine::RayCaster::LayerBit(9);
    // Ground's top is at y = -1, so from 10 the distance is 11. Rock's near side is at z = 9 and
    // Wall's at z = 4, giving 14 and 9 from z = -5. The wall row has a direction of length 2 and
    // still expects 9, so distance is in world units and not in multiples of the direction. A ray
    // that starts inside a collider does not hit it.
    const Case cases[] = {
        {"down on the ground", {0, 10, 0}, {0, -1, 0}, ground, true, 11.0f, {0, 1, 0}},
        {"sphere behind a wall of another layer", {0, 0, -5}, {0, 0, 1}, ground, true, 14.0f, {0, 0, -1}},
        {"wall first on every layer", {0, 0, -5}, {0, 0, 2}, 0xFFFFFFFFu, true, 9.0f, {0, 0, -1}},
        {"too short", {0, 0, -5}, {0, 0, 1}, ground, false, 0, {}},
        {"starts inside", {0, -2, 0}, {0, -1, 0}, ground, false, 0, {}},
        {"zero direction", {0, 10, 0}, {0, 0, 0}, ground, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's name also picks the range: "too short" gets 10 units where the rock is 14
        // away, the others get 100. Renaming that row changes what it tests.
        const auto hit =
            physics.Raycast(c.origin, c.direction, std::string(c.name) == "too short" ? 10.0f : 100.0f, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit);
        // Rows without a hit end here, so their distance and normal are never compared.
        if (!hit)
            continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
    }
}

TEST(Polygon2DTest, PointsInsideAndOutside)
{
    // A foot one unit high along x and a stem one unit wide along y. The notch point (2, 2) lies
    // within the bounding box, so a test of the box alone would get it wrong.
    const std::vector<Engine::Vector2> lShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        const char* name;
        Engine::Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {"in the foot", {3, 0.5f}, true},  {"in the stem", {0.5f, 3}, true}, {"in the notch", {2, 2}, false},
        {"left of it", {-1, 0.5f}, false}, {"above it", {0.5f, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::polygonContains(lShape, c.point), c.inside);
    }
    // Two points enclose no area, so even the middle of the line between them is outside.
    EXPECT_FALSE(Engine::polygonContains({{0, 0}, {1, 1}}, {0.5f, 0.5f}));
}

} // namespace

/*
 * Checks how transforms behave in a hierarchy: lookup by path, world values, reparenting,
 * activity, layers, cached matrices and turning towards a target. Tests on the fixture build small
 * trees with make() in a runtime that gtest creates anew for each test, change a transform and
 * compare the result with numbers worked out by hand. No frame is stepped in them, so an effect
 * must show as soon as the call returns. The table of look rotations needs no runtime and works on
 * quaternions alone.
 */
#include "engine/GameObject.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Compares component by component with a tolerance, because rotations leave small float errors,
// such as a tiny x where 0 is expected.
void expectNear(const Engine::Vector3& actual, const Engine::Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Engine::SteppedRuntime engine;
    Engine::GameObject* make(const char* name, Engine::GameObject* parent = nullptr)
    {
        return engine.runtime.createObject(name, parent ? &parent->transform() : nullptr);
    }
};

TEST_F(TransformTest, FindsChildrenByNameAndSlashPath)
{
    Engine::GameObject* root = make("Root");
    Engine::GameObject* panel = make("Panel", root);
    Engine::GameObject* title = make("Title", panel);
    make("Title", root); // same name one level up must not be found through the path

    struct Case {
        const char* path;
        Engine::GameObject* expected;
    };
    const Case cases[] = {
        {"Panel", panel},     {"Panel/Title", title},     {"", root},
        {"Missing", nullptr}, {"Panel/Missing", nullptr}, {"Panel/Title/Deeper", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A path that leads nowhere gives null, so the result is tested before gameObject() is
        // called on it. Each slash goes down one level: "Panel/Title/Deeper" gets as far as Title
        // and fails there.
        Engine::Transform* found = root->transform().find(c.path);
        EXPECT_EQ(found ? &found->gameObject() : nullptr, c.expected);
    }
    // Two objects are called Title. The direct child is wanted here, and its parent tells them
    // apart: the other one would answer with Panel.
    EXPECT_EQ(root->transform().findChild("Title")->parent(), &root->transform());
}

TEST_F(TransformTest, WorldValuesComposeDownTheHierarchy)
{
    Engine::GameObject* parent = make("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotation(Engine::Quaternion::euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    Engine::GameObject* child = make("Child", parent);
    child->transform().setLocalPosition({1, 0, 0});

    // Rotating +x by 90 degrees about y gives -z; scaled by 2.
    expectNear(child->transform().position(), {10, 0, -2});
    expectNear(child->transform().lossyScale(), {2, 2, 2});

    // Setting a world position has to undo the parent: the offset from (10, 0, 0) is (0, 4, 0),
    // the turn about y leaves it alone, and dividing by the scale of 2 gives a local (0, 2, 0).
    child->transform().setPosition({10, 4, 0});
    expectNear(child->transform().localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPositionWhenAsked)
{
    Engine::GameObject* a = make("A");
    a->transform().setLocalPosition({5, 0, 0});
    Engine::GameObject* b = make("B");
    b->transform().setLocalPosition({1, 1, 1});

    // With true the world position stays and the local one is recomputed: 1 - 5 = -4 on x.
    b->transform().setParent(&a->transform(), true);
    expectNear(b->transform().position(), {1, 1, 1});
    expectNear(b->transform().localPosition(), {-4, 1, 1});

    Engine::GameObject* c = make("C");
    c->transform().setLocalPosition({1, 1, 1});
    // With false the local position stays, so the object jumps in the world: 5 + 1 = 6 on x.
    c->transform().setParent(&a->transform(), false);
    expectNear(c->transform().position(), {6, 1, 1});

    // A null parent makes the object a root again. It must then still belong to a scene, which is
    // the active one.
    c->transform().setParent(nullptr, true);
    EXPECT_EQ(c->parent(), nullptr);
    expectNear(c->transform().position(), {6, 1, 1});
    EXPECT_EQ(c->scene(), engine.runtime.scenes().activeScene());
}

TEST_F(TransformTest, SetParentRefusesCycles)
{
    Engine::GameObject* a = make("A");
    Engine::GameObject* b = make("B", a);
    EXPECT_THROW(a->transform().setParent(&b->transform()), std::invalid_argument);
    EXPECT_THROW(a->transform().setParent(&a->transform()), std::invalid_argument);
    // The refused calls must leave the hierarchy as it was, with b still under a.
    EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformTest, ActivityFollowsTheParent)
{
    Engine::GameObject* a = make("A");
    Engine::GameObject* b = make("B", a);
    Engine::GameObject* c = make("C");
    c->setActive(false);
    // Only the parent's state changes the answer here: b keeps its own flag set throughout, goes
    // inactive under the inactive c and comes back once it is under a.
    b->transform().setParent(&c->transform());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(b->activeSelf());
    b->transform().setParent(&a->transform());
    EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(TransformTest, LayerChangesRecursively)
{
    Engine::GameObject* root = make("Root");
    Engine::GameObject* child = make("Child", root);
    Engine::GameObject* grandchild = make("Grandchild", child);
    // The change starts at the object it is called on and goes down, so the root above keeps layer
    // 0.
    child->setLayerRecursively(5);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(grandchild->layer(), 5);
    // 32 and -1 lie just outside the range of 0 to 31.
    EXPECT_THROW(root->setLayer(32), std::invalid_argument);
    EXPECT_THROW(root->setLayer(-1), std::invalid_argument);
}

} // namespace

namespace {

// The cached matrix of every object must equal the product computed afresh.
void expectCachesFresh(const std::vector<Engine::GameObject*>& objects)
{
    for (const Engine::GameObject* o : objects) {
        SCOPED_TRACE(o->name());
        // Exact equality, not a tolerance: a cache filled from the current values holds the very
        // result of the same computation.
        EXPECT_EQ(o->transform().localToWorldMatrix(), o->transform().computeLocalToWorldMatrix());
    }
}

TEST_F(TransformTest, CachedWorldMatricesFollowEveryChange)
{
    Engine::GameObject* a = make("a");
    Engine::GameObject* b = make("b", a);
    Engine::GameObject* c = make("c", b);
    Engine::GameObject* other = make("other");
    const std::vector<Engine::GameObject*> all{a, b, c, other};
    other->transform().setLocalPosition({0, 0, 9});
    // A stale matrix can only show up if the cache was filled before the change, so this check
    // also prepares the first step, and the check after each step prepares the next.
    expectCachesFresh(all); // every cache filled

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other and must stay in this order. For instance, "reparent keeping
    // the local" takes b back from `other`, where the step before put it.
    const Step steps[] = {
        {"root moves",
         [&] {
             a->transform().setLocalPosition({1, 2, 3});
         }},
        {"middle rotates", [&] { b->transform().setLocalRotation(Engine::Quaternion::euler(0, 90, 0)); }},
        {"root scales",
         [&] {
             a->transform().setLocalScale({2, 2, 2});
         }},
        {"leaf world position",
         [&] {
             c->transform().setPosition({5, 5, 5});
         }},
        {"middle world rotation", [&] { b->transform().setRotation(Engine::Quaternion::euler(30, 0, 0)); }},
        {"reparent keeping the world", [&] { b->transform().setParent(&other->transform(), true); }},
        {"reparent keeping the local", [&] { b->transform().setParent(&a->transform(), false); }},
        {"to the root", [&] { c->transform().setParent(nullptr); }},
        {"new parent moves",
         [&] {
             c->transform().setParent(&b->transform());
             // Fills the caches again under the new parent. Moving a afterwards must then reach c
             // two levels down, through the link to b that was made a moment ago.
             expectCachesFresh(all);
             other->transform().setLocalPosition({-1, 0, 0});
             a->transform().setLocalPosition({0, 7, 0});
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        expectCachesFresh(all);
    }
    expectNear(c->transform().position(), c->transform().computeLocalToWorldMatrix().multiplyPoint({}));
}

} // namespace

namespace {

using Engine::Vector3;

TEST(LookRotationTest, TurnsForwardOntoTheDirectionWithUpAsNearAsItCan)
{
    struct Case {
        Vector3 forward;
        Vector3 up;
        Vector3 right; // expected +x after the turn
    };
    // The component of a unit vector halfway between two axes: the forward (1, 0, 1) has length
    // sqrt(2), and +x turns onto (r, 0, -r).
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 1}, {0, 1, 0}, {r, 0, -r}}, {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, // looking down, up along +z
        {{0, 0, 3}, {0, 0, 1}, {0, -1, 0}},                                     // up along forward: +x stands in
        {{0, -2, 0}, {0, 1, 0}, {1, 0, 0}},                                     // straight down: +z stands in for up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Engine::Quaternion q = Engine::Quaternion::lookRotation(c.forward, c.up);
        // Some directions in the table are not of unit length, such as (0, 0, 3), while the turned
        // axis is, so the expected forward is normalised first.
        const Vector3 f = c.forward * (1.0f / c.forward.magnitude());
        expectNear(q * Vector3{0, 0, 1}, f);
        expectNear(q * Vector3{1, 0, 0}, c.right);
        // The requested up need not be perpendicular to forward, but the resulting one must be.
        EXPECT_NEAR(Engine::dot(q * Vector3{0, 1, 0}, f), 0.0f, 1e-5f);
    }
    // A zero vector has no direction to turn to, and the result is exactly the identity.
    EXPECT_EQ(Engine::Quaternion::lookRotation({0, 0, 0}), Engine::Quaternion::identity());
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetInWorldSpace)
{
    Engine::GameObject* parent = make("parent");
    parent->transform().setLocalRotation(Engine::Quaternion::euler(0, 90, 0));
    parent->transform().setPosition({1, 0, 0});
    Engine::GameObject* eye = make("eye", parent);
    // The parent stands at (1, 0, 0) and its turn about y does not affect a y offset, so the eye
    // is at (1, 2, 0) in the world. The target (1, 2, 5) is then straight along +z, whatever the
    // parent's rotation.
    eye->transform().setLocalPosition({0, 2, 0});
    eye->transform().lookAt({1, 2, 5});
    expectNear(eye->transform().forward(), {0, 0, 1});
    expectNear(eye->transform().up(), {0, 1, 0});
    // The target is straight below, along the usual up axis, so +z is passed as up to settle the
    // turn about the view direction.
    eye->transform().lookAt({1, -3, 0}, {0, 0, 1});
    expectNear(eye->transform().forward(), {0, -1, 0});
    expectNear(eye->transform().up(), {0, 0, 1});
    const Engine::Quaternion before = eye->transform().rotation();
    eye->transform().lookAt(eye->transform().position()); // no direction: unchanged
    EXPECT_EQ(eye->transform().rotation(), before);
}

} // namespace

/*
 * Checks that a skeleton part's renderer takes its shadow flags from its view component and, when
 * bound, its sorting order from the skeleton on the parent object. Each case builds a figure with
 * a cape below it, steps the runtime so the view can act, and then destroys the figure.
 */
#include "EffectTestSupport.h"

#include "engine/skeleton/SkeletonPartsRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/effect/SkeletonPartsView.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::SkeletonPartsView;

class SkeletonPartsViewTest : public ::testing::Test {
protected:
    Engine::SteppedRuntime engine;
};

TEST_F(SkeletonPartsViewTest, ShadowsFollowCastShadow)
{
    for (const bool cast : {true, false}) {
        SCOPED_TRACE(cast);
        Engine::GameObject* figure = engine.runtime.createObject("Figure");
        EffectTest::AddSkeleton(*figure);
        Engine::GameObject* cape = engine.runtime.createObject("Cape", &figure->transform());
        auto* part = cape->addComponent<Engine::SkeletonPartsRenderer>();
        // Both flags start opposite to the wanted value, so the view has to write each of them to
        // pass.
        part->castShadows = !cast;
        part->receiveShadows = !cast;
        cape->addComponent<SkeletonPartsView>()->CastShadow = cast;
        engine.step();
        EXPECT_EQ(part->castShadows, cast);
        EXPECT_EQ(part->receiveShadows, cast);
        figure->destroy();
        engine.step();
    }
}

TEST_F(SkeletonPartsViewTest, BoundOrderFollowsTheFigureEveryFrame)
{
    struct Case {
        const char* name;
        bool bind;
        bool parentSkeleton;
        int expected;
    };
    // Both the binding and a skeleton above are needed; lacking either, the part keeps its own
    // order 5.
    for (const Case c : {Case{"bound", true, true, 42}, Case{"not bound", false, true, 5},
                         Case{"no skeleton above", true, false, 5}}) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* figure = engine.runtime.createObject("Figure");
        Engine::SkeletonAnimation* skeleton = c.parentSkeleton ? EffectTest::AddSkeleton(*figure) : nullptr;
        Engine::GameObject* cape = engine.runtime.createObject("Cape", &figure->transform());
        auto* part = cape->addComponent<Engine::SkeletonPartsRenderer>();
        part->setSortingOrder(5);
        cape->addComponent<SkeletonPartsView>()->BindLayerOrder = c.bind;
        if (skeleton)
            skeleton->setSortingOrder(12);
        engine.step();
        // The order moves from 12 to 42 between two steps, so a view that copied it only at its
        // start would stay at 12.
        if (skeleton)
            skeleton->setSortingOrder(42);
        engine.step();
        EXPECT_EQ(part->sortingOrder(), c.expected);
        figure->destroy();
        engine.step();
    }
}

} // namespace

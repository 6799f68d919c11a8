/*
 * Splits the drawing of one skeleton between the figure and a child part that takes over a range
 * of its slots. The part reads the figure's skeleton and emits the items in its range, and the
 * figure leaves those out for as long as an enabled part claims them. Most tests call emit() on
 * both directly and compare the quad widths; one builds a whole draw list to check the sorting
 * between them.
 */
#include "engine/skeleton/SkeletonPartsRenderer.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Three slots, each a quad of its own width (10, 20, 30 at scale 1).
std::shared_ptr<const Engine::SkeletonData> ThreeSlots()
{
    // Each slot has a single attachment of its own width, so a width in the output tells which
    // slot was drawn.
    return Engine::SkeletonData::parse(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "back", "bone": "root", "attachment": "a"},
                  {"name": "body", "bone": "root", "attachment": "b"},
                  {"name": "cape", "bone": "root", "attachment": "c"}],
        "skins": {"default": {"back": {"a": {"width": 10, "height": 4}},
                              "body": {"b": {"width": 20, "height": 4}},
                              "cape": {"c": {"width": 30, "height": 4}}}}})",
                                       "three", 1.0f);
}

// Keeps the order in which the items were emitted, so comparing the result also checks the slot
// order.
std::vector<float> Widths(const std::vector<Engine::DrawItem>& items)
{
    std::vector<float> out;
    for (const Engine::DrawItem& item : items)
        out.push_back(item.quad.width);
    return out;
}

struct SkeletonPartsRendererTest : ::testing::Test {
    Engine::SteppedRuntime engine;
    Engine::SkeletonAnimation* figure = nullptr;
    Engine::GameObject* partObject = nullptr;

    // Builds a figure with a child part and runs one frame. Each call overwrites figure and
    // partObject, so a test that calls it again has to destroy the earlier figure first or lose
    // its pointer to it.
    Engine::SkeletonPartsRenderer* Part(std::size_t begin, std::size_t end)
    {
        Engine::GameObject* o = engine.runtime.createObject("Figure");
        figure = o->addComponent<Engine::SkeletonAnimation>();
        figure->setSkeletonData(ThreeSlots());
        partObject = engine.runtime.createObject("Cape", &o->transform());
        auto* part = partObject->addComponent<Engine::SkeletonPartsRenderer>();
        // A half-open range: {2, 3} takes only the third slot and {1, 1} takes none.
        part->slots = {begin, end};
        engine.step();
        return part;
    }
};

TEST_F(SkeletonPartsRendererTest, APartDrawsItsSlotsAndTheFigureTheRest)
{
    struct Case {
        const char* name;
        std::size_t begin, end;
        std::vector<float> figure, part;
    };
    // In each case the two lists together hold every slot exactly once. An end of 99 is cut to the
    // three slots there are, so {1, 99} gives the part 20 and 30.
    const Case cases[] = {
        {"last slot", 2, 3, {10, 20}, {30}},
        {"first two", 0, 2, {30}, {10, 20}},
        {"past the end", 1, 99, {10}, {20, 30}},
        {"empty range", 1, 1, {10, 20, 30}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SkeletonPartsRenderer* part = Part(c.begin, c.end);
        EXPECT_EQ(part->skeletonAnimation(), figure);
        std::vector<Engine::DrawItem> own, cut;
        figure->emit(own);
        part->emit(cut);
        EXPECT_EQ(Widths(own), c.figure);
        EXPECT_EQ(Widths(cut), c.part);
        // Destruction takes effect during the step, so the next case starts without the old figure
        // and part.
        figure->gameObject().destroy();
        engine.step();
    }
}

TEST_F(SkeletonPartsRendererTest, DisabledOrOrphanedItGivesItsSlotsBack)
{
    Engine::SkeletonPartsRenderer* part = Part(2, 3);
    part->setEnabled(false);
    std::vector<Engine::DrawItem> own;
    // No step lies between disabling and emitting: the figure has to see the part's present state
    // each time it emits.
    figure->emit(own);
    EXPECT_EQ(Widths(own), (std::vector<float>{10, 20, 30}));
    part->setEnabled(true);
    own.clear();
    figure->emit(own);
    EXPECT_EQ(own.size(), 2u);
    // The figure going first leaves the part drawing nothing, without a fault.
    partObject->transform().setParent(nullptr);
    // The part was detached first so that it outlives its former parent; the pointer to it is
    // still used below.
    figure->gameObject().destroy();
    engine.step();
    std::vector<Engine::DrawItem> cut;
    part->emit(cut);
    EXPECT_TRUE(cut.empty());
    // Once the figure is destroyed the part has to report null and not a stale pointer.
    EXPECT_EQ(part->skeletonAnimation(), nullptr);
}

TEST_F(SkeletonPartsRendererTest, DrawsAtItsOwnOrderInTheList)
{
    Engine::SkeletonPartsRenderer* part = Part(2, 3);
    figure->setSortingOrder(5);
    part->setSortingOrder(7);
    Engine::GameObject* eye = engine.runtime.createObject("Eye");
    // Moved back along z so that the figure and the part at the origin lie in front of the camera.
    eye->transform().setPosition({0.0f, 0.0f, -10.0f});
    auto* camera = eye->addComponent<Engine::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(40.0f);
    const Engine::DrawList list = Engine::buildDrawList(engine.runtime);
    // One entry for each drawn slot: the figure keeps two slots at order 5, and the part adds one
    // at order 7.
    EXPECT_EQ(list.objectNames(), (std::vector<std::string>{"Figure", "Figure", "Cape"}));
    // Below the figure's 5, so the part now comes first. The list is rebuilt without a step, which
    // shows that the order is read when the list is built.
    part->setSortingOrder(3);
    EXPECT_EQ(Engine::buildDrawList(engine.runtime).objectNames(),
              (std::vector<std::string>{"Cape", "Figure", "Figure"}));
}

TEST_F(SkeletonPartsRendererTest, TemplateFields)
{
    // Starts with an empty range, so the values checked below can only come from the JSON, where
    // startSlot and endSlot fill begin and end.
    Engine::SkeletonPartsRenderer* part = Part(0, 0);
    part->deserialize(nlohmann::json::parse(
        R"({"startSlot": 1, "endSlot": 3, "castShadows": false, "receiveShadows": false, "sortingOrder": 9})"));
    EXPECT_EQ(part->slots.begin, 1u);
    EXPECT_EQ(part->slots.end, 3u);
    EXPECT_FALSE(part->castShadows);
    EXPECT_FALSE(part->receiveShadows);
    EXPECT_EQ(part->sortingOrder(), 9);
    // The test has not registered the type itself; the runtime must already know it under this
    // name for templates to create it.
    EXPECT_TRUE(engine.runtime.componentRegistry().contains("Engine.SkeletonPartsRenderer"));
}

} // namespace

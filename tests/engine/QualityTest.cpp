/*
 * Checks the quality level with its listeners, the limits on render settings, and the lightmap
 * indices handed to renderers. A level change first settles the level, then tells the listeners in
 * the order they were added, and one that throws is logged without ending the change. A revision
 * number counts edits to the render settings. Saved lightmap entries hold indices relative to
 * their own store, which are shifted by a base when they are applied.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/quality/Lightmaps.h"
#include "engine/quality/QualitySettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::QualitySettings;

TEST(QualitySettingsTest, LevelsClampAndTellListenersInOrder)
{
    struct Case {
        const char* name;
        int requested;
        int level;
        int warnings;
    };
    // There are four levels, 0 to 3. A request outside them is moved to the nearer end with one
    // warning: 9 becomes 3 and -2 becomes 0.
    const Case cases[] = {
        {"first", 0, 0, 0}, {"last", 3, 3, 0}, {"above the list", 9, 3, 1}, {"below the list", -2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualitySettings quality;
        std::vector<std::string> told;
        // Records the level as the listener sees it, which shows that the new value is set before
        // listeners are told.
        quality.addLevelListener([&] { told.push_back("a" + std::to_string(quality.level())); });
        const auto b = quality.addLevelListener([&] { told.push_back("b"); });
        quality.addLevelListener([&] { throw std::runtime_error("broken listener"); });
        Engine::LogCapture log;
        // The second argument declines expensive changes. The later call leaves it out, and they
        // are then pending.
        quality.setLevel(c.requested, false);
        EXPECT_EQ(quality.level(), c.level);
        EXPECT_FALSE(quality.expensiveChangesPending());
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "Quality level"), c.warnings);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "broken listener"), 1);
        EXPECT_EQ(told, (std::vector<std::string>{"a" + std::to_string(c.level), "b"}));
        // The value returned on adding identifies the listener to remove. The others stay,
        // including the one that throws, and its exception still does not leave setLevel.
        quality.removeLevelListener(b);
        told.clear();
        quality.setLevel(1);
        EXPECT_TRUE(quality.expensiveChangesPending());
        EXPECT_EQ(told, std::vector<std::string>{"a1"});
    }
}

TEST(QualitySettingsTest, RenderSettingsAndTheirLimits)
{
    QualitySettings quality;
    EXPECT_EQ(quality.levelCount(), 4);
    const auto r0 = quality.revision();
    quality.setAntiAliasing(QualitySettings::AntiAliasing::SmaaHigh);
    quality.setMsaaSamples(4);
    quality.setRenderScale(0.5f);
    auto& post = quality.editPostProcessing();
    post.enabled = true;
    post.bloom = {true, true, 2.0f, 0.9f};
    // Three setters and one call for the post-processing settings make four. The writes made
    // through the returned reference are not counted one by one.
    EXPECT_EQ(quality.revision(), r0 + 4);
    EXPECT_EQ(quality.msaaSamples(), 4);
    EXPECT_FLOAT_EQ(quality.renderScale(), 0.5f);
    EXPECT_FLOAT_EQ(quality.postProcessing().bloom.clamp, 0.9f);
    EXPECT_FALSE(quality.postProcessing().motionBlur.present);
    for (int bad : {0, 3, 16})
        EXPECT_THROW(quality.setMsaaSamples(bad), std::invalid_argument) << bad;
    // NaN needs its own case: each ordered comparison with it is false, so a test for "too small
    // or too large" would let it pass.
    for (float bad : {0.0f, -1.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(quality.setRenderScale(bad), std::invalid_argument) << bad;
    // A refused value leaves the earlier one in place.
    EXPECT_EQ(quality.msaaSamples(), 4);
    EXPECT_THROW(QualitySettings(std::vector<std::string>{}), std::invalid_argument);
}

TEST(LightmapsTest, SavedRenderersTakeTheirIndexFromTheFirstOne)
{
    Engine::SteppedRuntime engine;
    auto* ground = engine.runtime.createObject("Ground")->addComponent<Engine::SpriteRenderer>();
    auto* rock = engine.runtime.createObject("Rock")->addComponent<Engine::SpriteRenderer>();
    Engine::GameObject* gone = engine.runtime.createObject("Gone");
    auto* goneRenderer = gone->addComponent<Engine::SpriteRenderer>();
    auto* store = engine.runtime.createObject("Lightmaps")->addComponent<Engine::LightmapStore>();
    store->lightmaps = {{}, {}};
    // The first number of an entry is its index within this store, the four after it the scale and
    // offset.
    store->renderers = {{ground, {0, {0.5f, 0.5f, 0.0f, 0.0f}}},
                        {goneRenderer, {1, {1.0f, 1.0f, 0.0f, 0.0f}}},
                        {rock, {1, {0.25f, 0.25f, 0.5f, 0.5f}}}};
    gone->destroy();
    // Applying comes a frame after the destroy, while the list still holds the entry of the
    // destroyed renderer. That entry must not disturb the ones around it.
    engine.step();
    // With base 3 the ground gets 3 + 0 and the rock 3 + 1 = 4. The scale and offset are passed on
    // unchanged.
    store->applyRendererSettings(3);
    const Engine::Lightmaps& lightmaps = engine.runtime.lightmaps();
    ASSERT_TRUE(lightmaps.assignment(*ground).has_value());
    EXPECT_EQ(lightmaps.assignment(*ground)->index, 3);
    EXPECT_EQ(lightmaps.assignment(*rock)->index, 4);
    EXPECT_FLOAT_EQ(lightmaps.assignment(*rock)->scaleOffset[2], 0.5f);
    Engine::SpriteRenderer* other = engine.runtime.createObject("New")->addComponent<Engine::SpriteRenderer>();
    EXPECT_FALSE(lightmaps.assignment(*other).has_value());
}

} // namespace

/*
 * Drives the loading overlay through a stepped engine: show requests made before its canvas
 * exists, the key a close has to match, and survival across a scene load. The fixture registers an
 * inactive canvas template and then calls Init, but the canvas arrives with a later step. Tests
 * that need a working overlay therefore step before they call show.
 */
#include "ServicesTestSupport.h"

#include "services/ui/LoadingManager.h"

namespace {

class LoadingManagerTest : public ServicesTest::EngineFixture {
protected:
    LoadingManager& overlay = LoadingManager::Instance();
    void SetUp() override
    {
        ASSERT_TRUE(runtime().templates().add("ServerLinkCanvas", {{"name", "ServerLinkCanvas"}, {"active", false}}));
        overlay.Init();
    }
};

TEST_F(LoadingManagerTest, ShowBeforeTheOverlayArrivesIsIgnored)
{
    overlay.show("tip", "Battle");
    EXPECT_FALSE(overlay.Show());
    // The early request is dropped, not queued: once the canvas arrives it is still inactive and
    // the same call has to be repeated.
    step();
    ASSERT_NE(overlay.canvas(), nullptr);
    EXPECT_FALSE(overlay.canvas()->activeSelf());
    EXPECT_FALSE(overlay.waitKey().has_value());
    overlay.show("tip", "Battle");
    EXPECT_TRUE(overlay.Show());
    EXPECT_TRUE(overlay.canvas()->activeSelf());
    EXPECT_EQ(overlay.loadTipStr, "tip");
}

TEST_F(LoadingManagerTest, OnlyTheFirstKeyCloses)
{
    step();
    overlay.show("", "MainScene");
    overlay.show("other tip", "ShopScene"); // ignored while shown: neither tip nor key change
    EXPECT_EQ(overlay.loadTipStr, "");
    overlay.close("ShopScene");
    EXPECT_TRUE(overlay.Show());
    overlay.close(std::nullopt);
    EXPECT_TRUE(overlay.Show()) << "a keyless close does not release a keyed wait";
    overlay.close("MainScene");
    EXPECT_FALSE(overlay.Show());
    EXPECT_TRUE(overlay.canvas()->activeSelf()) << "the overlay's own screen hides itself";
}

TEST_F(LoadingManagerTest, AnyCloseHidesWhenNoKeyIsRemembered)
{
    step();
    overlay.show("paying");
    overlay.close("whatever");
    EXPECT_FALSE(overlay.Show());
}

TEST_F(LoadingManagerTest, OverlaySurvivesSceneLoadsAndInitRunsOncePerRun)
{
    step();
    Engine::GameObject* canvas = overlay.canvas();
    engine->loader->addEmptyScene("Next");
    runtime().scenes().loadSceneAsync("Next", Engine::LoadSceneMode::Single);
    step();
    EXPECT_EQ(overlay.canvas(), canvas);
    // A second Init must not build another canvas; the root count of 1 would reveal a duplicate
    // even if canvas() still returned the first.
    overlay.Init();
    step();
    EXPECT_EQ(overlay.canvas(), canvas);
    EXPECT_EQ(runtime().scenes().persistentScene().rootCount(), 1u);
}

} // namespace

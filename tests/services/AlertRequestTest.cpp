/*
 * Checks when AlertRequest loads AlertScene and when it only replaces its fields. The request is a
 * shared instance whose fields the alert screen reads, so a load is needed only if no screen is
 * there to read them. Two things decide this: the AlertMediator registered with the facade, and a
 * load still under way. The tests set up those states by hand and count the loads asked of the
 * engine's loader.
 */
#include "ServicesTestSupport.h"

#include "engine/Scene.h"
#include "services/config/NotificationConfig.h"
#include "services/ui/AlertRequest.h"

namespace {

class AlertRequestTest : public ServicesTest::EngineFixture {
protected:
    void SetUp() override { engine->loader->addEmptyScene("AlertScene"); }
    int alertLoads() const { return engine->loader->loadCount("AlertScene"); }
    // Counts scenes by name and not just whether one exists, because a stale scene and its
    // replacement could both be loaded. The comparison adds 1 for each match.
    std::size_t alertScenes()
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < runtime().scenes().sceneCount(); ++i)
            n += runtime().scenes().sceneAt(i)->name() == "AlertScene";
        return n;
    }
    // As the hot-fix alert screen does: its mediator registers when the scene arrives.
    void screenRegistersItsMediator()
    {
        // The mediator exists only once the scene has arrived, so between show and the next step
        // there is neither scene nor mediator. The hasMediator test avoids registering the name
        // twice.
        runtime().scenes().addLoadedListener([this](Engine::Scene& scene, Engine::LoadSceneMode) {
            if (scene.name() == "AlertScene" && !Mvc::Facade::getInstance().hasMediator("AlertMediator"))
                registerMediator("AlertMediator");
        });
    }
};

TEST_F(AlertRequestTest, TwoQuickAlertsLoadTheSceneOnce)
{
    screenRegistersItsMediator();
    AlertRequest& alert = AlertRequest::Instance();
    alert.show(
        AlertRequest::ButtonType::Ok, [] {}, "first", "", "", true);
    // No frame has run since the first alert, so the load is still pending. The second alert must
    // join it and not ask for another.
    alert.show(
        AlertRequest::ButtonType::Ok, [] {}, "second", "", "", true);
    EXPECT_EQ(alertLoads(), 1);
    step();
    EXPECT_NE(runtime().scenes().sceneByName("AlertScene"), nullptr);
    alert.show(
        AlertRequest::ButtonType::Ok, [] {}, "third", "", "", true);
    EXPECT_EQ(alertLoads(), 1) << "the scene is there: its screen reads the new request";
    EXPECT_EQ(alert.AlertText, "third");

    runtime().scenes().unloadSceneAsync("AlertScene");
    // A closed screen means both are gone: the scene and its mediator. The case where only the
    // mediator goes is tested separately below.
    Mvc::Facade::getInstance().removeMediator("AlertMediator");
    step();
    alert.show(
        AlertRequest::ButtonType::Ok, [] {}, "fourth", "", "", true);
    EXPECT_EQ(alertLoads(), 2) << "closed screen: the next alert opens it again";
}

// The screen's mediator went but its scene is still loaded (the screen closed
// without unloading it, or the scene has no screen): nothing there can read
// the request, so the alert loads a fresh scene in place of the stale one.
TEST_F(AlertRequestTest, SceneLeftWithoutItsMediatorIsLoadedAgain)
{
    AlertRequest& alert = AlertRequest::Instance();
    runtime().scenes().loadSceneAsync("AlertScene", Engine::LoadSceneMode::Additive);
    step();
    ASSERT_EQ(alertScenes(), 1u);
    struct Case {
        const char* name;
        bool registeredOnce; // the screen came up and went again
    };
    // The cases run on the same scenes: the second starts with the scene that the first one
    // loaded. Counts of loads are therefore compared with the value just before each alert.
    for (const Case& c : {Case{"mediator went", true}, Case{"mediator never came", false}}) {
        SCOPED_TRACE(c.name);
        if (c.registeredOnce) {
            registerMediator("AlertMediator");
            Mvc::Facade::getInstance().removeMediator("AlertMediator");
        }
        const int loads = alertLoads();
        alert.show(
            AlertRequest::ButtonType::Ok, [] {}, c.name, "", "", true);
        EXPECT_EQ(alertLoads(), loads + 1);
        // The new scene has to arrive and the old one to be unloaded, which may take more than one
        // frame.
        steps(2);
        EXPECT_EQ(alertScenes(), 1u) << "the stale scene gave way to the new one";
    }
}

TEST_F(AlertRequestTest, OpenAlertScreenReadsTheFieldsWithoutALoad)
{
    // A registered mediator alone counts as an open screen, even with no AlertScene loaded here.
    registerMediator("AlertMediator");
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::OkAndCancel, [] {}, "while open", "", "", false);
    EXPECT_EQ(alertLoads(), 0);
    EXPECT_EQ(AlertRequest::Instance().AlertText, "while open");
    EXPECT_FALSE(AlertRequest::Instance().CloseWindow);
}

TEST_F(AlertRequestTest, ShortFormClearsTheCancelCallbackAndCloseTexts)
{
    registerMediator("AlertMediator");
    AlertRequest& alert = AlertRequest::Instance();
    int ok = 0, cancel = 0;
    alert.show(
        AlertRequest::ButtonType::OkAndCancel, [&] { ++ok; }, [&] { ++cancel; }, "full", "okText", "okUrl", "closeText",
        "closeUrl", true);
    EXPECT_EQ(alert.AlertBtnType, AlertRequest::ButtonType::OkAndCancel);
    EXPECT_EQ(alert.BtnCloseTextUrl, "closeText");
    ASSERT_TRUE(alert.CancelCallback);
    // Run before the short form is used, since that form drops the callback.
    alert.CancelCallback();
    EXPECT_EQ(cancel, 1);

    alert.show(
        AlertRequest::ButtonType::Ok, [&] { ok += 10; }, "short", "", "", true);
    EXPECT_EQ(alert.AlertBtnType, AlertRequest::ButtonType::Ok);
    EXPECT_FALSE(alert.CancelCallback);
    EXPECT_EQ(alert.BtnCloseTextUrl, "");
    EXPECT_EQ(alert.BtnCloseUrl, "");
    EXPECT_EQ(alert.AlertText, "short");
    alert.OkCallback();
    // Exactly 10: the first OkCallback, which would have added 1, was replaced and never run.
    EXPECT_EQ(ok, 10);
    // The numeric values are part of the contract, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(AlertRequest::ButtonType::OkAndCancel), 0);
    EXPECT_EQ(static_cast<int>(AlertRequest::ButtonType::Ok), 1);
}

TEST_F(AlertRequestTest, FailedLoadLetsTheNextAlertTryAgain)
{
    engine->loader->removeScene("AlertScene");
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [] {}, "a", "", "", true);
    // Lets the failed load end. If the request still counted as pending afterwards, the second
    // alert would wait for a scene that never comes.
    step();
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [] {}, "b", "", "", true);
    EXPECT_EQ(alertLoads(), 2);
}

} // namespace

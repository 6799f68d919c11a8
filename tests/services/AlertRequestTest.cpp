#include "ServicesTestSupport.h"

#include "services/AlertRequest.h"
#include "services/NotificationConfig.h"

namespace {

class AlertRequestTest : public ServicesTest::EngineFixture {
protected:
    void SetUp() override { engine->loader->addEmptyScene("AlertScene"); }
    int alertLoads() const { return engine->loader->loadCount("AlertScene"); }
};

TEST_F(AlertRequestTest, TwoQuickAlertsLoadTheSceneOnce)
{
    AlertRequest& alert = AlertRequest::Instance();
    alert.show(AlertRequest::ButtonType::Ok, [] {}, "first", "", "", true);
    alert.show(AlertRequest::ButtonType::Ok, [] {}, "second", "", "", true);
    EXPECT_EQ(alertLoads(), 1);
    step();
    EXPECT_NE(runtime().scenes().sceneByName("AlertScene"), nullptr);
    alert.show(AlertRequest::ButtonType::Ok, [] {}, "third", "", "", true);
    EXPECT_EQ(alertLoads(), 1) << "the scene is there: its screen reads the new request";
    EXPECT_EQ(alert.AlertText, "third");

    runtime().scenes().unloadSceneAsync("AlertScene");
    step();
    alert.show(AlertRequest::ButtonType::Ok, [] {}, "fourth", "", "", true);
    EXPECT_EQ(alertLoads(), 2) << "closed screen: the next alert opens it again";
}

TEST_F(AlertRequestTest, OpenAlertScreenReadsTheFieldsWithoutALoad)
{
    registerMediator("AlertMediator");
    AlertRequest::Instance().show(AlertRequest::ButtonType::OkAndCancel, [] {}, "while open", "", "", false);
    EXPECT_EQ(alertLoads(), 0);
    EXPECT_EQ(AlertRequest::Instance().AlertText, "while open");
    EXPECT_FALSE(AlertRequest::Instance().CloseWindow);
}

TEST_F(AlertRequestTest, ShortFormClearsTheCancelCallbackAndCloseTexts)
{
    registerMediator("AlertMediator");
    AlertRequest& alert = AlertRequest::Instance();
    int ok = 0, cancel = 0;
    alert.show(AlertRequest::ButtonType::OkAndCancel, [&] { ++ok; }, [&] { ++cancel; }, "full", "okText", "okUrl",
               "closeText", "closeUrl", true);
    EXPECT_EQ(alert.AlertBtnType, AlertRequest::ButtonType::OkAndCancel);
    EXPECT_EQ(alert.BtnCloseTextUrl, "closeText");
    ASSERT_TRUE(alert.CancelCallback);
    alert.CancelCallback();
    EXPECT_EQ(cancel, 1);

    alert.show(AlertRequest::ButtonType::Ok, [&] { ok += 10; }, "short", "", "", true);
    EXPECT_EQ(alert.AlertBtnType, AlertRequest::ButtonType::Ok);
    EXPECT_FALSE(alert.CancelCallback);
    EXPECT_EQ(alert.BtnCloseTextUrl, "");
    EXPECT_EQ(alert.BtnCloseUrl, "");
    EXPECT_EQ(alert.AlertText, "short");
    alert.OkCallback();
    EXPECT_EQ(ok, 10);
    EXPECT_EQ(static_cast<int>(AlertRequest::ButtonType::OkAndCancel), 0);
    EXPECT_EQ(static_cast<int>(AlertRequest::ButtonType::Ok), 1);
}

TEST_F(AlertRequestTest, FailedLoadLetsTheNextAlertTryAgain)
{
    engine->loader->removeScene("AlertScene");
    AlertRequest::Instance().show(AlertRequest::ButtonType::Ok, [] {}, "a", "", "", true);
    step();
    AlertRequest::Instance().show(AlertRequest::ButtonType::Ok, [] {}, "b", "", "", true);
    EXPECT_EQ(alertLoads(), 2);
}

} // namespace

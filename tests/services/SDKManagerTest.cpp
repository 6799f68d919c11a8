#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/config/DownloadConfig.h"
#include "services/config/GameConfig.h"
#include "services/config/NotificationConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/sdk/SDKForAndroid.h"
#include "services/sdk/SDKManager.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/testing/RecordingSDKTransport.h"
#include "services/ui/AlertRequest.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Platform = SDKBase::Platform;

// Records the notifications of the given names with their text bodies.
class RecordingMediator final : public Mvc::Mediator {
public:
    struct Seen {
        std::string name;
        std::string body; // "<none>" without a text body
    };
    RecordingMediator(std::string name, std::vector<std::string> interests)
        : Mvc::Mediator(std::move(name)), m_interests(std::move(interests))
    {}
    [[nodiscard]] std::vector<std::string> listNotificationInterests() const override { return m_interests; }
    void handleNotification(const Mvc::Notification& n) override
    {
        const std::string* body = n.bodyAs<std::string>();
        seen.push_back({n.getName(), body ? *body : std::string("<none>")});
    }
    std::vector<Seen> seen;

private:
    std::vector<std::string> m_interests;
};

std::vector<std::string> keysOf(const std::string& jsonText)
{
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(jsonText);
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

class SDKManagerTest : public ServicesTest::EngineFixture {
protected:
    void SetUp() override
    {
        DownloadConfig::downLoadPath = m_data.path();
        XMLManage::ResetInstance();
        LocaleManager::CurrentLocale = "zh-cn";
        LocaleManager::CurrentLocaleIndex = 3;
        SDKManager::SetTransportFactory([this] { return transport; });
        SDKManager::SetQuitHandler([this] { ++quits; });
        SDKManager::SetLocalClock([this] { return now; });
        AlertRequest::Instance().AlertText.clear();
        engine->loader->addEmptyScene("AlertScene");
        mediator = std::make_shared<RecordingMediator>(
            "SDKManagerTestMediator",
            std::vector<std::string>{std::string(NotificationConfig::SDKManagerMediator_ON_PAY),
                                     std::string(NotificationConfig::SDKManagerMediator_ON_LUNCH_APP_MARKET),
                                     std::string(NotificationConfig::SDKManagerMediator_ON_QUERY_PRODUCTS),
                                     std::string(NotificationConfig::LoginMediator_PLATFORM_LOGIN_SUCCESSED)});
        Mvc::Facade::getInstance().registerMediator(mediator);
        registeredMediators.push_back("SDKManagerTestMediator");
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        SDKManager::SetTransportFactory({});
        SDKManager::SetQuitHandler({});
        SDKManager::SetLocalClock({});
        XMLManage::ResetInstance();
        LocaleManager::Tables.clear();
        AlertRequest::Instance().OkCallback = nullptr;
    }

    // A manager whose first frame has run: its SDK object exists and Init went out.
    SDKManager* startedManager()
    {
        SDKManager* manager = runtime().createObject("holder")->addComponent<SDKManager>();
        step();
        return manager;
    }

    ServicesTest::TempDir m_data;
    ServicesTest::Restore<std::string> m_savedPath{DownloadConfig::downLoadPath};
    ServicesTest::Restore<std::string> m_savedServer{GameConfig::Server};
    ServicesTest::Restore<std::string> m_savedLocale{LocaleManager::CurrentLocale};
    ServicesTest::Restore<int> m_savedLocaleIndex{LocaleManager::CurrentLocaleIndex};
    std::shared_ptr<RecordingSDKTransport> transport = std::make_shared<RecordingSDKTransport>();
    std::shared_ptr<RecordingMediator> mediator;
    SDKManager::LocalTime now;
    int quits = 0;
};

TEST_F(SDKManagerTest, FirstFrameMakesTheSdkObjectAndSendsInitWithTheServer)
{
    GameConfig::Server = "game.example.test";
    SDKManager* manager = runtime().createObject("holder")->addComponent<SDKManager>();
    EXPECT_EQ(SDKManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject().name(), "SDKManager");
    EXPECT_EQ(manager->sdk(), nullptr) << "no SDK object before the first frame";
    EXPECT_EQ(manager->ToString(), "sdk is null");
    EXPECT_EQ(manager->SDKGetSystemLocale(), "zh-cn");
    EXPECT_EQ(manager->SDKGetToken(), "{}");
    EXPECT_EQ(manager->GetPlatformName(), "None");
    step();
    ASSERT_NE(manager->sdk(), nullptr);
    const auto inits = transport->callsOf("SDKInit");
    ASSERT_EQ(inits.size(), 1u);
    ASSERT_EQ(inits[0].args.size(), 1u);
    EXPECT_EQ(nlohmann::ordered_json::parse(inits[0].args[0]),
              nlohmann::ordered_json({{"Server", "game.example.test"}}));

    SDKManager* second = runtime().createObject("other")->addComponent<SDKManager>();
    step();
    EXPECT_EQ(SDKManager::Instance(), manager) << "a second manager does nothing";
    EXPECT_EQ(second->sdk(), nullptr);
    EXPECT_EQ(transport->callsOf("SDKInit").size(), 1u);
}

// Which operations reach the native side before the platform has reported
// itself, and which only after.
TEST_F(SDKManagerTest, OperationsSkippedUntilThePlatformIsKnown)
{
    struct Case {
        const char* name;
        std::function<void(SDKManager&)> call;
        const char* method;
        bool skippedBeforeInit;
    };
    const std::vector<Case> cases = {
        {"Login", [](SDKManager& m) { m.SDKLogin("d"); }, "Login", true},
        {"LoginSuccessed", [](SDKManager& m) { m.SDKLoginSuccessed("d"); }, "LoginSuccessed", true},
        {"Logout", [](SDKManager& m) { m.SDKLogout(); }, "Logout", true},
        {"Quit", [](SDKManager& m) { m.SDKQuit(); }, "AppExit", true},
        {"OpenBBS", [](SDKManager& m) { m.SDKOpenBBS(); }, "OpenBBS", true},
        {"Pay", [](SDKManager& m) { m.SDKPay("d"); }, "Pay", true},
        {"CheckOrderStatus", [](SDKManager& m) { m.SDKCheckOrderStatus(); }, "CheckOrderStatus", true},
        {"CompleteOrder", [](SDKManager& m) { m.SDKCompleteOrder("d"); }, "CompleteOrder", true},
        {"LoginGame", [](SDKManager& m) { m.SDKLoginGame("u", 3, "n", "1", "s"); }, "SubmitRoleData", true},
        {"CreateRole", [](SDKManager& m) { m.SDKCreateRole("u", "s", "r", "n"); }, "SDKCreateRole", true},
        {"GetToken", [](SDKManager& m) { (void)m.SDKGetToken(); }, "GetToken", true},
        {"GetSystemLocale", [](SDKManager& m) { (void)m.SDKGetSystemLocale(); }, "GetSystemLocale", true},
        {"OpenService", [](SDKManager& m) { m.SDKOpenService(); }, "OpenService", false},
        {"OpenPrivacy", [](SDKManager& m) { m.SDKOpenPrivacy(); }, "OpenPrivacy", false},
        {"OpenChildPrivacy", [](SDKManager& m) { m.SDKOpenChildPrivacy(); }, "OpenChildPrivacy", false},
        {"LaunchAppMarket", [](SDKManager& m) { (void)m.LaunchAppMarket(); }, "LaunchAppMarket", false},
        {"DeleteAccount", [](SDKManager& m) { m.SDKDeleteAccount("u", "n"); }, "DeleteAccount", false},
        {"RestartApp", [](SDKManager& m) { m.SDKRestartApp(); }, "RestartApp", false},
        {"QueryProducts", [](SDKManager& m) { m.SDKQueryProducts("[\"a\"]"); }, "QueryProducts", false},
    };
    SDKManager* manager = startedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->calls.clear();
        c.call(*manager);
        EXPECT_EQ(transport->callsOf(c.method).size(), c.skippedBeforeInit ? 0u : 1u);
    }
    manager->OnSDKInit("Google");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after OnSDKInit");
        transport->calls.clear();
        c.call(*manager);
        EXPECT_EQ(transport->callsOf(c.method).size(), 1u);
    }
    transport->calls.clear();
    manager->SDKShare("t", "d");
    EXPECT_TRUE(transport->calls.empty()) << "Share never reaches the native side";
}

TEST_F(SDKManagerTest, OnlyDefinedPlatformIdsAreTaken)
{
    struct Case {
        const char* text;
        Platform id;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"Google", Platform::Google, "Google"}, {"google", Platform::None, "None"},
        {"iOS", Platform::iOS, "iOS"},          {"10", Platform::Google, "10"},
        {"007", Platform::iOS, "007"},          {"11", Platform::None, "None"},
        {"-1", Platform::None, "None"},         {"99999999999999999999", Platform::None, "None"},
        {" Google", Platform::None, "None"},    {"Google,Honor", Platform::None, "None"},
        {"None", Platform::None, "None"},
    };
    SDKManager* manager = startedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        manager->sdk()->SetPlatformId("None");
        manager->OnSDKInit(c.text);
        EXPECT_EQ(manager->GetPlatformId(), c.id);
        EXPECT_EQ(manager->GetPlatformName(), c.name);
        EXPECT_EQ(manager->sdk()->CheckIsInitSDK(), c.id != Platform::None);
    }
    manager->OnSDKInit("Honor");
    manager->sdk()->SetPlatformId("");
    EXPECT_EQ(manager->GetPlatformId(), Platform::Honor) << "empty text changes nothing";
    manager->sdk()->SetPlatformId("Unknown");
    EXPECT_EQ(manager->GetPlatformId(), Platform::None);
    EXPECT_EQ(manager->GetPlatformName(), "Honor") << "a failed parse keeps the previous name";
    EXPECT_NE(runtime().findObject("LocaleManager"), nullptr) << "OnSDKInit makes the locale object";
}

TEST_F(SDKManagerTest, JsonPayloadsKeepTheirMemberOrder)
{
    GameConfig::Server = "game.example.test";
    transport = std::make_shared<RecordingSDKTransport>();
    SDKManager* manager = runtime().createObject("holder")->addComponent<SDKManager>();
    manager->SetSDK(std::make_unique<SDKForAndroid>(transport, [] { return std::string("secret-token"); }));
    manager->OnSDKInit("Google");

    Engine::LogCapture log;
    manager->SDKLoginGame("42", 7, "nick", "3", "realm");
    manager->SDKLoginGame("42", 7, "nick", "3", "realm", "ext");
    manager->SDKDeleteAccount("42", "nick");
    const auto roles = transport->callsOf("SubmitRoleData");
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(keysOf(roles[0].args.at(0)),
              (std::vector<std::string>{"PlayerGUID", "Level", "Nickname", "ServerId", "ServerName"}));
    EXPECT_EQ(keysOf(roles[1].args.at(0)),
              (std::vector<std::string>{"PlayerGUID", "Level", "Nickname", "ServerId", "ServerName", "extInfo"}));
    EXPECT_EQ(nlohmann::json::parse(roles[1].args[0]),
              nlohmann::json({{"PlayerGUID", "42"},
                              {"Level", 7},
                              {"Nickname", "nick"},
                              {"ServerId", "3"},
                              {"ServerName", "realm"},
                              {"extInfo", "ext"}}));
    const auto deletes = transport->callsOf("DeleteAccount");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(keysOf(deletes[0].args.at(0)), (std::vector<std::string>{"server", "uid", "nickname", "token"}));
    EXPECT_EQ(nlohmann::json::parse(deletes[0].args[0])["token"], "secret-token");
    EXPECT_EQ(nlohmann::json::parse(deletes[0].args[0])["server"], "game.example.test");

    const auto creates = (manager->SDKCreateRole("u", "s", "r", "n"), transport->callsOf("SDKCreateRole"));
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].args, (std::vector<std::string>{"u", "s", "r", "n"}));

    transport->failing = {"DeleteAccount"};
    manager->SDKDeleteAccount("42", "nick");
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "DeleteAccount"), 1);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
}

TEST_F(SDKManagerTest, NativeFailuresAreLoggedAndTextCallsGiveEmptyObject)
{
    SDKManager* manager = startedManager();
    manager->OnSDKInit("Google");
    transport->replies = {{"GetToken", "{\"t\":1}"}, {"GetSystemLocale", "en-us"}, {"LaunchAppMarket", "[1]"}};
    EXPECT_EQ(manager->SDKGetToken(), "{\"t\":1}");
    EXPECT_EQ(manager->SDKGetSystemLocale(), "en-us");
    EXPECT_EQ(manager->LaunchAppMarket(), "[1]");
    transport->failing = {"GetToken", "GetSystemLocale", "LaunchAppMarket", "Pay"};
    Engine::LogCapture log;
    EXPECT_EQ(manager->SDKGetToken(), "{}");
    EXPECT_EQ(manager->SDKGetSystemLocale(), "{}");
    EXPECT_EQ(manager->LaunchAppMarket(), "{}");
    manager->SDKPay("d");
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "native SDK call"), 4);
}

TEST_F(SDKManagerTest, LoginReplies)
{
    struct Case {
        const char* name;
        std::string reply;
        bool taken;
        const char* uid;
    };
    const std::vector<Case> cases = {
        {"with UID", R"({"UID":"u-1","token":"tk"})", true, "u-1"},
        {"without UID", R"({"token":"tk"})", true, ""},
        {"numeric UID", R"({"UID":12})", true, "12"},
        {"not JSON", "not json", false, "before"},
        {"array", "[1,2]", false, "before"},
        {"too deep", std::string(200, '[') + std::string(200, ']'), false, "before"},
    };
    SDKManager* manager = startedManager();
    manager->OnSDKInit("Google");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->sdk()->SetUid("before");
        manager->SDKLoginData = "old";
        mediator->seen.clear();
        Engine::LogCapture log;
        manager->OnSDKLogin(c.reply);
        EXPECT_EQ(manager->GetUID(), c.uid);
        EXPECT_EQ(manager->SDKLoginData, c.taken ? c.reply : std::string("old"));
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "OnSDKLogin"), c.taken ? 0 : 1);
        for (const auto& line : log.lines())
            EXPECT_EQ(line.text.find("tk"), std::string::npos) << "the token is never logged: " << line.text;
        EXPECT_TRUE(mediator->seen.empty()) << "the notification waits 0.01 s";
        step(0.005);
        EXPECT_TRUE(mediator->seen.empty());
        step(0.01);
        ASSERT_EQ(mediator->seen.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(mediator->seen[0].name, NotificationConfig::LoginMediator_PLATFORM_LOGIN_SUCCESSED);
        }
    }
}

TEST_F(SDKManagerTest, LogoutClearsLoginDataAlwaysAndUidOnlyOnAKnownPlatform)
{
    SDKManager* manager = startedManager();
    manager->sdk()->SetUid("u");
    manager->SDKLoginData = "data";
    manager->SDKLogout();
    EXPECT_EQ(manager->SDKLoginData, "");
    EXPECT_EQ(manager->GetUID(), "u");
    manager->OnSDKInit("Google");
    manager->SDKLoginData = "data";
    manager->SDKLogout();
    EXPECT_EQ(manager->SDKLoginData, "");
    EXPECT_EQ(manager->GetUID(), "");
    EXPECT_EQ(transport->callsOf("Logout").size(), 1u);
}

TEST_F(SDKManagerTest, ToStringJoinsPlatformUserAndIds)
{
    SDKManager* manager = startedManager();
    manager->OnSDKInit("10");
    manager->sdk()->SetUid("U");
    manager->sdk()->m_playerGUID = 5;
    manager->sdk()->m_sigUID = 7;
    manager->sdk()->m_serverID = 2;
    EXPECT_EQ(manager->ToString(), "Google, U, 5, 7, 2") << "the enumeration name, not the text that set it";
    EXPECT_EQ(manager->GetPlayerGUID(), 5);
    EXPECT_EQ(manager->GetSigUID(), 7);
    EXPECT_EQ(manager->GetServerID(), 2);
}

TEST_F(SDKManagerTest, MessagesByNameBecomeNotifications)
{
    SDKManager* manager = startedManager();
    Engine::LogCapture log;
    EXPECT_TRUE(manager->SendMessage("OnSDKPay", "{\"order\":1}"));
    EXPECT_TRUE(manager->SendMessage("OnSDKLunchAppMarket", "market"));
    EXPECT_TRUE(manager->SendMessage("OnSDKStatusChange", "online"));
    EXPECT_TRUE(manager->SendMessage("OnSDKLogout", "x"));
    EXPECT_TRUE(manager->SendMessage("OnSDKLoginGame", "x"));
    EXPECT_TRUE(manager->SendMessage("OnSDKCreateRole", "x"));
    EXPECT_TRUE(manager->SendMessage("OnSDKQueryProducts", "[]"));
    EXPECT_FALSE(manager->SendMessage("OnSDKUnknown", "x"));
    EXPECT_EQ(log.count(Engine::LogLevel::Warning, "OnSDKUnknown"), 1);
    EXPECT_EQ(manager->GetPlatformStatus(), "online");
    ASSERT_EQ(mediator->seen.size(), 3u);
    EXPECT_EQ(mediator->seen[0].name, NotificationConfig::SDKManagerMediator_ON_PAY);
    EXPECT_EQ(mediator->seen[0].body, "{\"order\":1}");
    EXPECT_EQ(mediator->seen[1].name, NotificationConfig::SDKManagerMediator_ON_LUNCH_APP_MARKET);
    EXPECT_EQ(mediator->seen[1].body, "market");
    EXPECT_EQ(mediator->seen[2].name, NotificationConfig::SDKManagerMediator_ON_QUERY_PRODUCTS);
    EXPECT_EQ(mediator->seen[2].body, "<none>");
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(manager->SendMessage("OnSDKQuit", ""));
    EXPECT_EQ(quits, 1);
}

TEST_F(SDKManagerTest, WithoutSdkObjectStatusAndProductsChangeNothing)
{
    SDKManager* manager = runtime().createObject("holder")->addComponent<SDKManager>();
    manager->OnSDKStatusChange("online");
    manager->OnSDKQueryProducts("[]");
    EXPECT_EQ(manager->GetPlatformStatus(), "");
    EXPECT_TRUE(mediator->seen.empty());
}

TEST_F(SDKManagerTest, DesktopTransportReportsPlatformNone)
{
    SDKManager::SetTransportFactory({});
    SDKManager* manager = runtime().createObject("holder")->addComponent<SDKManager>();
    step();
    EXPECT_EQ(runtime().findObject("LocaleManager"), nullptr);
    step();
    EXPECT_NE(runtime().findObject("LocaleManager"), nullptr) << "the desktop answers SDKInit in the next frame";
    EXPECT_EQ(manager->GetPlatformId(), Platform::None);
    EXPECT_EQ(manager->SDKGetSystemLocale(), "zh-cn");
}

TEST_F(SDKManagerTest, FacadeUpdatesEveryLateFrame)
{
    auto domain = std::make_shared<RecordingInterpreterDomain>();
    domain->defineType("HotFix_View.SDKManagerFacade");
    domain->defineMethod("HotFix_View.SDKManagerFacade", "OnUpdate", 0);
    InterpreterDomain::setShared(domain);
    SDKManager* manager = runtime().createObject("holder")->addComponent<SDKManager>();
    ASSERT_NE(manager->facade(), nullptr);
    steps(3);
    EXPECT_EQ(domain->callCount("HotFix_View.SDKManagerFacade", "OnUpdate"), 3);
}

TEST_F(SDKManagerTest, MinorsPlayOnlyFridayToSundayFromEightToNine)
{
    struct Case {
        const char* name;
        int age;
        int weekday;
        int hour;
        bool alert;
    };
    const std::vector<Case> cases = {
        {"15 Saturday 20:30", 15, 6, 20, false}, {"15 Saturday 21:05", 15, 6, 21, true},
        {"15 Tuesday 20:30", 15, 2, 20, true},   {"15 Friday 20:00", 15, 5, 20, false},
        {"15 Sunday 19:59", 15, 0, 19, true},    {"1 Sunday 20:10", 1, 0, 20, false},
        {"17 Monday 10:00", 17, 1, 10, true},    {"18 Tuesday 10:00", 18, 2, 10, false},
        {"-1 Tuesday 10:00", -1, 2, 10, false},  {"0 Tuesday 10:00", 0, 2, 10, false},
    };
    SDKManager* manager = startedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertRequest::Instance().AlertText.clear();
        AlertRequest::Instance().OkCallback = nullptr;
        manager->m_age = c.age;
        now.weekday = c.weekday;
        now.hour = c.hour;
        manager->CheckAuthentication();
        EXPECT_EQ(!AlertRequest::Instance().AlertText.empty(), c.alert);
        if (!c.alert)
            continue;
        EXPECT_EQ(AlertRequest::Instance().AlertBtnType, AlertRequest::ButtonType::Ok);
        EXPECT_TRUE(AlertRequest::Instance().CloseWindow);
        EXPECT_EQ(AlertRequest::Instance().BtnOkTextUrl, "");
        const int before = quits;
        ASSERT_TRUE(AlertRequest::Instance().OkCallback);
        AlertRequest::Instance().OkCallback();
        EXPECT_EQ(quits, before + 1) << "OK quits the application";
    }
}

TEST_F(SDKManagerTest, AgeInWholeYears)
{
    struct Case {
        const char* birthday;
        std::optional<int> age;
    };
    now.year = 2026;
    now.month = 6;
    now.day = 15;
    const std::vector<Case> cases = {
        {"2010-06-15", 16}, {"2010-06-16", 15}, {"2010-05-31", 16}, {"2010-07-01", 15},
        {"2010/6/14", 16},  {"20100615", 16},   {"2010-13-01", {}}, {"June 2010", {}},
        {"", {}},           {"2010-06", {}},    {"2010-06-1x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birthday);
        EXPECT_EQ(SDKManager::CalculateAge(c.birthday), c.age);
    }
}

} // namespace

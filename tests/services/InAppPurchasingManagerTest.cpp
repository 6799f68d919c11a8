/*
 * Drives the purchase manager against a test server and a store that records what it is told. A
 * completed purchase stays pending while its receipt is posted to the server, and engine steps
 * carry that check forward. Its outcome shows in the store's confirmed list, in the notifications
 * PayMediator collects and in the loading overlay. Settings and singletons are shared by the whole
 * process, so the fixture puts back the settings it changes. The remaining tests cover
 * initialisation, alerts, the desktop store and the script facade.
 */
#include "ServicesTestSupport.h"
#include "TestCertificates.h"
#include "UpdateTestServer.h"

#include "engine/Log.h"
#include "services/config/ConfigDataUtils.h"
#include "services/config/DownloadConfig.h"
#include "services/config/GameConfig.h"
#include "services/config/NotificationConfig.h"
#include "services/sdk/SDKForAndroid.h"
#include "services/sdk/SDKManager.h"
#include "services/store/DesktopPurchaseStore.h"
#include "services/store/InAppPurchasingManager.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/testing/RecordingPurchaseStore.h"
#include "services/testing/RecordingSDKTransport.h"
#include "services/ui/AlertRequest.h"
#include "services/ui/LoadingManager.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using TestServers::UpdateTestServer;
using Fault = UpdateTestServer::Fault;

// Replies, faults and recorded requests are all looked up by this path, so a manager that posts
// elsewhere fails the tests below.
constexpr const char* kReceiptPath = "/iOS/verifyReceipt.php";

// Collects the body of each pay notification in order of arrival, so that a test can compare both
// their number and their content.
class PayMediator final : public Mvc::Mediator {
public:
    PayMediator() : Mvc::Mediator("PayTestMediator") {}
    [[nodiscard]] std::vector<std::string> listNotificationInterests() const override
    {
        return {std::string(NotificationConfig::SDKManagerMediator_ON_PAY)};
    }
    void handleNotification(const Mvc::Notification& n) override
    {
        // The pointer is null when the body is not a string. The placeholder still counts as a
        // notification and is not valid JSON, so a test that parses it fails.
        const std::string* body = n.bodyAs<std::string>();
        bodies.push_back(body ? *body : std::string("<none>"));
    }
    std::vector<std::string> bodies;
};

// Takes ordered_json because the plain json type sorts its members by name, which would hide the
// order these tests compare.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// One row of the pay list. The key becomes sku_name, which is the name the store registers and Buy
// takes; the sku itself is a separate number in text form.
ConfigValue payItem(const char* sku, const char* key)
{
    return ConfigValue(ConfigValue::Object{{"sku", sku},
                                           {"name", "Gems"},
                                           {"sku_name", key},
                                           {"icon", "gem.png"},
                                           {"desc", "A gem"},
                                           {"pay_money", "0.99"},
                                           {"money", "60"},
                                           {"bouns", "6"}});
}

class InAppPurchasingManagerTest : public ServicesTest::EngineFixture {
protected:
    // The certificates are generated once and shared by the suite, while each test starts its own
    // server with them.
    static void SetUpTestSuite()
    {
        s_certificates = std::make_unique<TestServers::TestCertificates>(TestServers::TestCertificates::generate());
    }
    static void TearDownTestSuite() { s_certificates.reset(); }

    void SetUp() override
    {
        // The client accepts the server only through this file, so it has to be written before the
        // first check. The stalled and foreign certificate test later points the setting at
        // another file.
        ASSERT_TRUE(s_certificates->writeCaFile(m_scratch.file("ca.pem")));
        DownloadConfig::settings.caFile = m_scratch.file("ca.pem");
        InAppPurchasingManager::receiptCheckSettings.connectTimeoutMs = 5000;
        // Leaves ample time for an ordinary reply; the test with a stalled server shortens it for
        // itself.
        InAppPurchasingManager::receiptCheckSettings.totalTimeoutMs = 20000;
        m_server = std::make_unique<UpdateTestServer>(*s_certificates);
        m_server->start();
        // Points the receipt check at the test server, which has been started by now.
        GameConfig::Server = m_server->hostAndPort();
        engine->loader->addEmptyScene("AlertScene");
        // The alert request is a singleton, and a text left by an earlier test would satisfy a
        // wait for a new alert.
        AlertRequest::Instance().AlertText.clear();
        ASSERT_TRUE(runtime().templates().add("ServerLinkCanvas", {{"name", "ServerLinkCanvas"}, {"active", false}}));
        LoadingManager::Instance().Init();
        mediator = std::make_shared<PayMediator>();
        Mvc::Facade::getInstance().registerMediator(mediator);
        // Has to match the name PayMediator hands to its base class.
        registeredMediators.push_back("PayTestMediator");
        manager = runtime().createObject("holder")->addComponent<InAppPurchasingManager>();
        manager->SetStore(store);
        step();
    }

    void TearDown() override
    {
        EngineFixture::TearDown(); // the engine goes first: it stops a check still running
        m_server->stop();
        // The overlay belongs to a singleton and would otherwise still be showing when the next
        // test begins.
        LoadingManager::Instance().close();
    }

    // Shows the overlay, hands the store's completion to the manager and steps
    // until the check has confirmed the purchase or closed the overlay.
    bool purchase(const std::string& transaction)
    {
        // The overlay must be up before the wait: a closed one is read as a failed check, so
        // without this line the wait would end at once.
        LoadingManager::Instance().show("paying");
        // The list of confirmed transactions grows through a whole test, so success is seen as
        // growth and not as a non-empty list.
        const std::size_t confirmedBefore = store->confirmed.size();
        // Pending tells the store to keep the purchase open; the confirmation comes later, once
        // the server has accepted the receipt.
        EXPECT_EQ(manager->ProcessPurchase({"gems_small", "receipt-" + transaction, transaction}),
                  PurchaseProcessingResult::Pending);
        // Both conditions are needed, since an accepted purchase leaves the overlay up and a
        // failed one confirms nothing. The result is false when neither happens in time.
        return ServicesTest::stepUntil(
            *engine, [&] { return store->confirmed.size() > confirmedBefore || !LoadingManager::Instance().Show(); });
    }

    static inline std::unique_ptr<TestServers::TestCertificates> s_certificates;
    ServicesTest::TempDir m_scratch;
    // These members are initialised while the fixture is constructed, so they hold the values from
    // before SetUp, and they are destroyed only after TearDown has run.
    ServicesTest::Restore<DownloadSettings> m_savedSettings{DownloadConfig::settings};
    ServicesTest::Restore<ReceiptCheckSettings> m_savedReceipt{InAppPurchasingManager::receiptCheckSettings};
    ServicesTest::Restore<std::string> m_savedServer{GameConfig::Server};
    ServicesTest::Restore<ConfigDataUtils> m_savedConfig{ConfigDataUtils::Instance()};
    std::unique_ptr<UpdateTestServer> m_server;
    std::shared_ptr<RecordingPurchaseStore> store = std::make_shared<RecordingPurchaseStore>();
    std::shared_ptr<PayMediator> mediator;
    InAppPurchasingManager* manager = nullptr;
};

// Replies of the receipt server, and the network's failures: only an
// accepted receipt is confirmed to the store; every other outcome keeps the
// purchase pending, is logged and closes the overlay.
TEST_F(InAppPurchasingManagerTest, ReceiptCheckOutcomes)
{
    struct Case {
        const char* name;
        std::string reply;
        Fault fault;
        std::vector<std::string> orders; // CpOrderNumber of each notification
        bool confirmed;
    };
    // A reply is accepted when it is an object with Code 0, as a number or as the text 0, and an
    // orders array, which may be empty. Order 77 is a number in the reply but text in its
    // notification. The last two rows carry acceptable bodies, so there the failed transfer alone
    // decides.
    const std::vector<Case> cases = {
        {"two orders", R"({"Code":0,"orders":["A1",77],"msg":"ok"})", Fault::None, {"A1", "77"}, true},
        {"no orders", R"({"Code":0,"orders":[]})", Fault::None, {}, true},
        {"Code as text", R"({"Code":"0","orders":["B"]})", Fault::None, {"B"}, true},
        {"an order number already there", R"({"CpOrderNumber":"x","Code":0,"orders":["C"]})", Fault::None, {"C"}, true},
        {"refused", R"({"Code":1,"orders":["A1"]})", Fault::None, {}, false},
        {"no Code", R"({"orders":["A1"]})", Fault::None, {}, false},
        {"Code not an integer", R"({"Code":0.5,"orders":[]})", Fault::None, {}, false},
        {"Code text not a number", R"({"Code":"0x","orders":[]})", Fault::None, {}, false},
        {"orders not an array", R"({"Code":0,"orders":"A1"})", Fault::None, {}, false},
        {"no orders member", R"({"Code":0})", Fault::None, {}, false},
        {"malformed", "<html>oops</html>", Fault::None, {}, false},
        {"JSON but no object", "[0]", Fault::None, {}, false},
        {"server error", R"({"Code":0,"orders":[]})", Fault::Status, {}, false},
        {"cut off", R"({"Code":0,"orders":["A1"]})", Fault::Truncated, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->setFile(kReceiptPath, c.reply);
        // Set for every row, None included, so that no fault is left over from the row before.
        m_server->setFault(kReceiptPath, c.fault, c.fault == Fault::None ? 0 : 1);
        mediator->bodies.clear();
        const std::size_t confirmedBefore = store->confirmed.size();
        Engine::LogCapture log;
        ASSERT_TRUE(purchase(c.name));
        EXPECT_EQ(store->confirmed.size(), confirmedBefore + (c.confirmed ? 1 : 0));
        if (c.confirmed) {
            // The case name was passed as the transaction, so this shows that the transaction id
            // is what the store gets back, not the product or the receipt.
            EXPECT_EQ(store->confirmed.back(), c.name);
        }
        EXPECT_EQ(LoadingManager::Instance().Show(), c.confirmed) << "a failed check closes the overlay";
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "stays pending"), c.confirmed ? 0 : 1);
        // purchase() starts every receipt with this prefix, which makes one easy to recognise in
        // any log line.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.text.find("receipt-"), std::string::npos) << "the receipt is never logged";
        // Stops here on a wrong count, because the loop indexes the bodies by order.
        ASSERT_EQ(mediator->bodies.size(), c.orders.size());
        for (std::size_t i = 0; i < c.orders.size(); ++i) {
            nlohmann::ordered_json body = nlohmann::ordered_json::parse(mediator->bodies[i]);
            EXPECT_EQ(body["CpOrderNumber"], c.orders[i]);
            nlohmann::ordered_json expected = nlohmann::ordered_json::parse(c.reply);
            // ordered_json appends a new member but overwrites an existing one in place. For the
            // reply that already has CpOrderNumber x, the member stays first and its value becomes
            // C.
            expected["CpOrderNumber"] = c.orders[i];
            EXPECT_EQ(keysOf(body), keysOf(expected)) << "the order number goes after the reply's members";
            EXPECT_EQ(body, expected) << "the bodies differ only in the order number";
        }
        // An accepted purchase leaves the overlay open, so it is closed by hand before the next
        // row.
        LoadingManager::Instance().close();
    }
}

TEST_F(InAppPurchasingManagerTest, RequestWithoutSdkObject)
{
    m_server->setFile(kReceiptPath, R"({"Code":0,"orders":[]})");
    ASSERT_TRUE(purchase("t1"));
    const UpdateTestServer::Request request = m_server->lastRequest(kReceiptPath);
    EXPECT_EQ(request.method, "POST");
    EXPECT_NE(request.headers.find("Accept: application/json"), std::string::npos);
    // The header names a form, yet the body is one JSON object, as the parse below relies on.
    EXPECT_NE(request.headers.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    EXPECT_NE(request.headers.find("Content-Length: " + std::to_string(request.body.size())), std::string::npos);
    const nlohmann::ordered_json body = nlohmann::ordered_json::parse(request.body);
    // The order of the members is checked too, which is why the body is parsed as ordered_json.
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"sig_uid", "playerguid", "realm_id", "sdk", "receipt-data"}));
    // With no SDK object the ids are sent as 0 and the sdk member holds a fixed text; the request
    // is still made.
    EXPECT_EQ(body,
              nlohmann::ordered_json({{"sig_uid", 0},
                                      {"playerguid", 0},
                                      {"realm_id", 0},
                                      {"sdk", "sdk is null"},
                                      {"receipt-data", "receipt-t1"}}));
}

TEST_F(InAppPurchasingManagerTest, RequestCarriesTheSdkIds)
{
    auto transport = std::make_shared<RecordingSDKTransport>();
    SDKManager* sdk = runtime().createObject("sdk")->addComponent<SDKManager>();
    sdk->SetSDK(std::make_unique<SDKForAndroid>(transport, [] { return std::string(); }));
    sdk->sdk()->SetPlatformId("Google");
    sdk->sdk()->SetUid("U");
    // The three ids differ, so two of them swapped in the request would show. m_sigUID goes to
    // sig_uid, m_playerGUID to playerguid and m_serverID to realm_id.
    sdk->sdk()->m_sigUID = 7;
    sdk->sdk()->m_playerGUID = 5;
    sdk->sdk()->m_serverID = 2;
    m_server->setFile(kReceiptPath, R"({"Code":0,"orders":[]})");
    ASSERT_TRUE(purchase("t2"));
    const nlohmann::json body = nlohmann::json::parse(m_server->lastRequest(kReceiptPath).body);
    EXPECT_EQ(body["sig_uid"], 7);
    EXPECT_EQ(body["playerguid"], 5);
    EXPECT_EQ(body["realm_id"], 2);
    // The text joins platform, uid, player, sig and server in that order, so 5 stands before 7
    // here although sig_uid comes first in the body.
    EXPECT_EQ(body["sdk"], "Google, U, 5, 7, 2");
}

TEST_F(InAppPurchasingManagerTest, StalledAndUntrustedServersFailTheCheck)
{
    struct Case {
        const char* name;
        bool stall;
    };
    // A second, unrelated set: the server keeps using the suite's certificates, so a client that
    // relies on this one must refuse the connection.
    const TestServers::TestCertificates other = TestServers::TestCertificates::generate();
    // The stalled row has to come first. The other row replaces the CA file for the rest of the
    // test, and a stalled request after it would fail on the certificate instead.
    for (const Case c : {Case{"stalled", true}, Case{"untrusted certificate", false}}) {
        SCOPED_TRACE(c.name);
        m_server->setFile(kReceiptPath, R"({"Code":0,"orders":["A"]})");
        m_server->setFault(kReceiptPath, c.stall ? Fault::Stall : Fault::None, c.stall ? 1 : 0);
        // One second ends the stalled request soon. The other row gets the long limit, so that its
        // failure comes from the certificate and not from the clock.
        InAppPurchasingManager::receiptCheckSettings.totalTimeoutMs = c.stall ? 1000 : 20000;
        if (!c.stall) {
            ASSERT_TRUE(other.writeCaFile(m_scratch.file("other.pem")));
            DownloadConfig::settings.caFile = m_scratch.file("other.pem");
        }
        Engine::LogCapture log;
        ASSERT_TRUE(purchase(c.name));
        // Neither list is cleared between the rows, so the second pass also covers the first.
        EXPECT_TRUE(store->confirmed.empty());
        EXPECT_TRUE(mediator->bodies.empty());
        EXPECT_FALSE(LoadingManager::Instance().Show());
        EXPECT_EQ(log.count(Engine::LogLevel::Warning, "failed"), 1);
    }
}

// The manager goes while its check waits on a silent server: the check ends
// with it, and nothing arrives afterwards.
TEST_F(InAppPurchasingManagerTest, DestroyedDuringACheck)
{
    m_server->setFile(kReceiptPath, R"({"Code":0,"orders":["A"]})");
    m_server->setFault(kReceiptPath, Fault::Stall);
    LoadingManager::Instance().show("paying");
    (void)manager->ProcessPurchase({"gems_small", "r", "t"});
    // Waits until the request has reached the server. Destroying the manager earlier would not
    // show that a check under way is stopped.
    ASSERT_TRUE(ServicesTest::stepUntil(*engine, [&] { return m_server->requestCount(kReceiptPath) == 1; }));
    manager->gameObject().destroy();
    step();
    EXPECT_EQ(InAppPurchasingManager::Instance(), nullptr);
    // A few more frames give a late result the chance to arrive before the lists are checked.
    steps(3);
    EXPECT_TRUE(store->confirmed.empty());
    EXPECT_TRUE(mediator->bodies.empty());
}

TEST_F(InAppPurchasingManagerTest, StoreRegistersThePayListAndBuysOnlyOnceInitialised)
{
    // Replaces the product query with one that does nothing, before the pay list is set.
    ConfigDataUtils::SetProductQuery([](const std::string&) {});
    ASSERT_TRUE(ConfigDataUtils::Instance().setData(ConfigValue(ConfigValue::Object{
        {"fix_time", 0}, {"pay_list", ConfigValue::Array{payItem("1", "gems_small"), payItem("2", "gems_big")}}})));
    manager->InitializePurchasing();
    EXPECT_EQ(store->registered, (std::vector<std::string>{"gems_small", "gems_big"}));
    // This purchase is dropped, not queued: after initialisation the store sees one purchase, the
    // one from the second call.
    manager->Buy("gems_big", "payload");
    EXPECT_TRUE(store->purchases.empty()) << "nothing before initialisation has succeeded";
    ASSERT_NE(store->listener(), nullptr);
    // The test plays the store's part here and reports success itself, which is what gives the
    // manager its controller.
    store->listener()->OnInitialized(*store);
    EXPECT_EQ(manager->controller(), store.get());
    manager->Buy("gems_big", "payload");
    ASSERT_EQ(store->purchases.size(), 1u);
    EXPECT_EQ(store->purchases[0], (std::pair<std::string, std::string>{"gems_big", "payload"}));
}

TEST_F(InAppPurchasingManagerTest, FailuresRaiseAlerts)
{
    struct Case {
        const char* name;
        std::function<void(InAppPurchasingManager&)> fail;
        const char* text;
    };
    // An initialisation failure shows a fixed text with the reason's name in brackets, and the
    // extra detail of the first row does not appear. A cancelled purchase has a text of its own,
    // while the other purchase failures show the bare name of the reason.
    const std::vector<Case> cases = {
        {"init unavailable",
         [](InAppPurchasingManager& m) {
             m.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, std::string("detail"));
         },
         "初始化支付失败！(PurchasingUnavailable)"},
        {"init no products",
         [](InAppPurchasingManager& m) {
             m.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, std::nullopt);
         },
         "初始化支付失败！(NoProductsAvailable)"},
        {"init app not known",
         [](InAppPurchasingManager& m) {
             m.OnInitializeFailed(InitializationFailureReason::AppNotKnown, std::nullopt);
         },
         "初始化支付失败！(AppNotKnown)"},
        {"cancelled",
         [](InAppPurchasingManager& m) {
             m.OnPurchaseFailed({"p", "", ""}, PurchaseFailureReason::UserCancelled);
         },
         "用户取消支付！"},
        {"declined",
         [](InAppPurchasingManager& m) {
             m.OnPurchaseFailed({"p", "", ""}, PurchaseFailureReason::PaymentDeclined);
         },
         "PaymentDeclined"},
        {"duplicate",
         [](InAppPurchasingManager& m) {
             m.OnPurchaseFailed({"p", "", ""}, PurchaseFailureReason::DuplicateTransaction);
         },
         "DuplicateTransaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that the text compared below can only come from this failure.
        AlertRequest::Instance().AlertText.clear();
        c.fail(*manager);
        EXPECT_EQ(AlertRequest::Instance().AlertText, c.text);
        EXPECT_EQ(AlertRequest::Instance().AlertBtnType, AlertRequest::ButtonType::Ok);
        EXPECT_TRUE(AlertRequest::Instance().CloseWindow);
    }
    // None of the failed initialisations may leave a controller behind, as Buy depends on one.
    EXPECT_EQ(manager->controller(), nullptr);
}

// The desktop store end to end: initialised, bought, checked by the server,
// confirmed.
TEST_F(InAppPurchasingManagerTest, DesktopStorePurchaseIsConfirmedAfterTheCheck)
{
    ConfigDataUtils::SetProductQuery([](const std::string&) {});
    ASSERT_TRUE(ConfigDataUtils::Instance().setData(ConfigValue(
        ConfigValue::Object{{"fix_time", 0}, {"pay_list", ConfigValue::Array{payItem("1", "gems_small")}}})));
    auto desktop = std::make_shared<DesktopPurchaseStore>();
    // The desktop store replaces the recording one from SetUp, and has to do so before purchasing
    // is initialised.
    manager->SetStore(desktop);
    manager->InitializePurchasing();
    // This store reports its initialisation only after some steps, and a purchase before that
    // would be dropped.
    ASSERT_TRUE(ServicesTest::stepUntil(*engine, [&] { return manager->controller() != nullptr; }));
    m_server->setFile(kReceiptPath, R"({"Code":0,"orders":["D1"]})");
    manager->Buy("gems_small", "p");
    // Not in the pay list, so it fails with an alert and leaves no transaction, while the purchase
    // before it goes on to the server.
    manager->Buy("unknown", "p");
    ASSERT_TRUE(ServicesTest::stepUntil(*engine, [&] { return !AlertRequest::Instance().AlertText.empty(); }));
    EXPECT_EQ(AlertRequest::Instance().AlertText, "ProductUnavailable");
    // When the alert appears, the known product's purchase is still waiting for its check; the
    // next wait ends once the confirmation has removed it.
    ASSERT_EQ(desktop->pendingTransactions().size(), 1u);
    ASSERT_TRUE(ServicesTest::stepUntil(*engine, [&] { return desktop->pendingTransactions().empty(); }));
    ASSERT_EQ(mediator->bodies.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(mediator->bodies[0])["CpOrderNumber"], "D1");
    // The receipt is JSON text stored as a string inside the JSON request, so it takes two parses
    // to reach its members.
    const nlohmann::json receipt = nlohmann::json::parse(
        nlohmann::json::parse(m_server->lastRequest(kReceiptPath).body)["receipt-data"].get<std::string>());
    EXPECT_EQ(receipt["ProductID"], "gems_small");
    EXPECT_EQ(receipt["Payload"], "p");
}

TEST_F(InAppPurchasingManagerTest, FacadeUpdatesEveryLateFrame)
{
    auto domain = std::make_shared<RecordingInterpreterDomain>();
    domain->defineType("HotFix_View.InAppPurchasingManagerFacade");
    domain->defineMethod("HotFix_View.InAppPurchasingManagerFacade", "OnUpdate", 0);
    // The domain has to be shared before the new manager is created below, since that manager is
    // expected to have its facade already when it is checked.
    InterpreterDomain::setShared(domain);
    // The manager from SetUp has to go first, and the step lets the removal take effect. While it
    // lived, a new one would not become the instance.
    manager->gameObject().destroy();
    step();
    auto* fresh = runtime().createObject("holder2")->addComponent<InAppPurchasingManager>();
    ASSERT_EQ(InAppPurchasingManager::Instance(), fresh);
    // The manager renames the object it sits on, here from holder2.
    EXPECT_EQ(fresh->gameObject().name(), "InAppPurchasingManager");
    ASSERT_NE(fresh->facade(), nullptr);
    steps(2);
    // Two steps give two calls, one for each frame.
    EXPECT_EQ(domain->callCount("HotFix_View.InAppPurchasingManagerFacade", "OnUpdate"), 2);
    auto* second = runtime().createObject("holder3")->addComponent<InAppPurchasingManager>();
    EXPECT_EQ(InAppPurchasingManager::Instance(), fresh);
    // A second manager neither takes over the instance nor gets a facade, so OnUpdate is not
    // called twice in a frame.
    EXPECT_EQ(second->facade(), nullptr);
}

} // namespace

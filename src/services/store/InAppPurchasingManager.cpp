/*
 * Carries a purchase from request to confirmation. OnInitialized supplies the controller that Buy
 * needs; ProcessPurchase starts a chain of routines that sends the receipt through m_worker and
 * applies the reply after the worker has finished. Worker and waiting routine share one
 * CheckState, whose atomic flag hands the result over. ProcessPurchase answers Pending, and only
 * applyReply confirms, after it has reported the credited orders. The paths that confirm nothing
 * end in CloseLoading.
 */
#include "services/store/InAppPurchasingManager.h"

#include "services/config/ConfigDataUtils.h"
#include "services/config/DownloadConfig.h"
#include "services/config/GameConfig.h"
#include "services/detail/HttpsPost.h"
#include "services/sdk/SDKManager.h"
#include "services/store/DesktopPurchaseStore.h"
#include "services/ui/AlertRequest.h"
#include "services/ui/LoadingManager.h"
#include "services/util/EngineTools.h"

#include "engine/GameObject.h"
#include "engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The reply of one receipt check, written by the worker, read by the routine
// once `done` is raised.
struct CheckState {
    // Not atomic itself: it may be read only after `done` has been seen true.
    ServicesDetail::HttpsPostResult result;
    std::atomic<bool> done{false};
};

// Built outside the routine: a braced temporary inside a co_await expression
// is miscompiled by some compilers (destroyed twice).
Engine::WaitUntil untilDone(std::shared_ptr<const CheckState> state)
{
    // The predicate keeps its own share of the state alive while it is polled. The acquire load
    // pairs with the release store in HttpsPost, so a true result also makes the whole reply
    // visible.
    return Engine::WaitUntil{[state = std::move(state)] { return state->done.load(std::memory_order_acquire); }};
}

// "Code" as a whole number: a JSON integer or its decimal text.
std::optional<long long> codeOf(const nlohmann::ordered_json& value)
{
    // A number with a fraction part, such as 0.0, is not an integer to the JSON library and ends
    // up refused.
    if (value.is_number_integer())
        return value.get<long long>();
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    long long parsed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // The whole text must be consumed: "12" gives 12, while "12a" stops at the "a" and is refused.
    // A leading blank or "+" is refused too, as is a number too large for long long.
    if (text.empty() || ec != std::errc{} || ptr != end)
        return std::nullopt;
    return parsed;
}

void alert(std::string text)
{
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [] {}, std::move(text), "", "", true);
}

} // namespace

void InAppPurchasingManager::awake()
{
    // A later component leaves before m_domain and m_facade are set, so its lateUpdate does
    // nothing and its onDestroy leaves _instance alone.
    if (_instance)
        return;
    _instance = this;
    gameObject().setName("InAppPurchasingManager");
    gameObject().dontDestroyOnLoad();
    m_domain = InterpreterDomain::sharedPtr();
    // Without a domain, or without the type below, only the facade is missing; the store side does
    // not depend on it.
    if (!m_domain)
        return;
    static constexpr std::string_view kFacade = "HotFix_View.InAppPurchasingManagerFacade";
    m_type = m_domain->findType(kFacade);
    if (m_type == nullptr) {
        EngineTools::LogWarning("InAppPurchasingManager: hot-fix type " + std::string(kFacade) + " is not loaded");
        return;
    }
    m_facade = m_domain->instantiate(kFacade);
    // May yield null when the type has no such method; lateUpdate checks for that before it
    // invokes.
    methodUpdate = m_domain->getMethod(*m_type, "OnUpdate", 0);
}

void InAppPurchasingManager::lateUpdate()
{
    if (_instance.get() == this && m_facade && methodUpdate && m_domain)
        m_domain->invoke(*methodUpdate, ScriptValue(m_facade));
}

void InAppPurchasingManager::onDestroy()
{
    // The store keeps a plain pointer to its listener, so this object has to withdraw it before it
    // goes away.
    if (m_store)
        m_store->RemoveListener(*this);
    m_worker.stop();
    if (_instance.get() == this)
        _instance = nullptr;
}

void InAppPurchasingManager::SetStore(std::shared_ptr<PurchaseStore> store)
{
    if (m_store)
        m_store->RemoveListener(*this);
    m_store = std::move(store);
    // The controller is a non-owning pointer obtained from the previous store, so it must not
    // outlive the exchange. Until a new initialisation succeeds, Buy only logs.
    m_StoreController = nullptr;
}

void InAppPurchasingManager::InitializePurchasing()
{
    // Created through make_shared because the desktop store's callbacks need a shared owner to
    // lock.
    if (!m_store)
        m_store = std::make_shared<DesktopPurchaseStore>();
    std::vector<std::string> ids;
    for (const SDKProductItem& item : ConfigDataUtils::Instance().PayList())
        ids.push_back(item.Key());
    m_store->Initialize(*this, ids);
}

void InAppPurchasingManager::Buy(const std::string& id, const std::string& payload)
{
    EngineTools::Log("buy: " + id);
    // A request made too early is dropped after the log line; OnPurchaseFailed is not called for
    // it.
    if (m_StoreController)
        m_StoreController->InitiatePurchase(id, payload);
}

void InAppPurchasingManager::OnInitialized(PurchaseStore& controller) { m_StoreController = &controller; }

void InAppPurchasingManager::OnInitializeFailed(InitializationFailureReason error,
                                                std::optional<std::string> /*message*/)
{
    const std::string reason(ReasonName(error));
    EngineTools::Log("In-App Purchasing initialize failed: " + reason);
    alert("初始化支付失败！(" + reason + ")");
}

PurchaseProcessingResult InAppPurchasingManager::ProcessPurchase(const StoreProduct& product)
{
    EngineTools::Log("Purchase Complete - Product: " + product.id);
    startRoutine(SendInAppPurchasingPaySuccessed(product));
    // Answering Complete would let the store confirm at once, before the server has seen the
    // receipt.
    return PurchaseProcessingResult::Pending;
}

void InAppPurchasingManager::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason)
{
    EngineTools::Log("Purchase failed - Product: '" + product.id +
                     "', PurchaseFailureReason: " + std::string(ReasonName(reason)));
    alert(reason == PurchaseFailureReason::UserCancelled ? std::string("用户取消支付！")
                                                         : std::string(ReasonName(reason)));
}

std::string InAppPurchasingManager::ReceiptUrl() { return "https://" + GameConfig::Server + "/iOS/verifyReceipt.php"; }

std::string InAppPurchasingManager::ReceiptRequestBody(const StoreProduct& product)
{
    // The two fallbacks are separate: without a manager, "sdk" reads "sdk is null"; a manager
    // without an SDK object still supplies its ToString() text, and only the three ids become 0.
    const SDKManager* manager = SDKManager::Instance();
    const SDKBase* sdk = manager ? manager->sdk() : nullptr;
    // The ordered variant keeps the keys in insertion order, where plain nlohmann::json would sort
    // them.
    nlohmann::ordered_json body;
    body["sig_uid"] = sdk ? sdk->SigUID() : 0;
    body["playerguid"] = sdk ? sdk->PlayerGUID() : 0;
    body["realm_id"] = sdk ? sdk->ServerID() : 0;
    body["sdk"] = manager ? manager->ToString() : std::string("sdk is null");
    body["receipt-data"] = product.receipt;
    // A receipt that is not UTF-8 has its bad bytes replaced; the server refuses it then.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The product is taken by value because the routine outlives its caller: the reference given to
// ProcessPurchase may be gone once the wait suspends.
Engine::Routine InAppPurchasingManager::SendInAppPurchasingPaySuccessed(StoreProduct product)
{
    co_await Engine::WaitForSeconds{0.01f};
    startRoutine(HttpsPost(ReceiptUrl(), std::move(product)));
}

Engine::Routine InAppPurchasingManager::HttpsPost(std::string URL, StoreProduct product)
{
    // Body and settings are gathered before the job is posted, so the worker does not read the SDK
    // object or the static settings while the main thread may change them.
    const std::string body = ReceiptRequestBody(product);
    ServicesDetail::HttpsPostSettings settings;
    settings.caFile = DownloadConfig::settings.caFile;
    settings.connectTimeoutMs = receiptCheckSettings.connectTimeoutMs;
    settings.totalTimeoutMs = receiptCheckSettings.totalTimeoutMs;
    settings.maxReplyBytes = receiptCheckSettings.maxReplyBytes;
    auto state = std::make_shared<CheckState>();
    // The job owns copies of its inputs and a share of the state, so it does not touch the
    // routine's frame. Only the worker pointer leads back into the component, to serve as the
    // cancellation check of the post.
    m_worker.post([state, URL, body, settings, worker = &m_worker] {
        state->result = ServicesDetail::httpsPost(
            URL, {"Accept: application/json", "Content-Type: application/x-www-form-urlencoded"}, body, settings,
            [worker] { return worker->cancelled(); });
        // Has to stay the last step of the job: raised earlier, it would let the routine read a
        // result still being written.
        state->done.store(true, std::memory_order_release);
    });
    co_await untilDone(state);
    if (!state->result.error.empty()) {
        checkFailed("receipt check of " + product.id + " failed: " + state->result.error);
        co_return;
    }
    if (!applyReply(state->result.body, product))
        startRoutine(CloseLoading());
}

void InAppPurchasingManager::checkFailed(const std::string& why)
{
    EngineTools::LogWarning(why + "; the purchase stays pending");
    startRoutine(CloseLoading());
}

// Tests the reply in stages and returns false before the first OnSDKPay unless every stage passes,
// so a malformed reply credits nothing.
bool InAppPurchasingManager::applyReply(const std::string& reply, const StoreProduct& product)
{
    EngineTools::Log("HttpsPost: " + reply);
    std::string error;
    std::optional<nlohmann::ordered_json> parsed = Engine::JsonText::ParseOrdered(reply, error);
    if (!parsed || !parsed->is_object()) {
        EngineTools::LogWarning("receipt check of " + product.id + ": the reply is not a JSON object (" +
                                (parsed ? std::string("another JSON value") : error) + "); the purchase stays pending");
        return false;
    }
    nlohmann::ordered_json& object = *parsed;
    auto code = object.find("Code");
    if (code == object.end()) {
        EngineTools::LogWarning("receipt check of " + product.id +
                                ": the reply has no \"Code\"; the purchase stays pending");
        return false;
    }
    const std::optional<long long> value = codeOf(*code);
    if (!value) {
        EngineTools::LogWarning("receipt check of " + product.id +
                                ": \"Code\" is not an integer; the purchase stays pending");
        return false;
    }
    if (*value != 0) {
        EngineTools::LogWarning("receipt check of " + product.id + ": refused with Code " + std::to_string(*value) +
                                "; the purchase stays pending");
        return false;
    }
    auto orders = object.find("orders");
    if (orders == object.end() || !orders->is_array()) {
        EngineTools::LogWarning("receipt check of " + product.id +
                                ": \"orders\" is not an array; the purchase stays pending");
        return false;
    }
    // A copy is needed: adding "CpOrderNumber" below can reallocate the ordered object's member
    // storage, which would leave `orders` and the loop's references dangling.
    const nlohmann::ordered_json credited = *orders;
    for (const nlohmann::ordered_json& order : credited) {
        // Each order overwrites the field and sends the whole reply again. With orders ["A1", 7]
        // there are two calls, carrying "A1" and then "7". An empty array sends none, yet the
        // purchase is still confirmed.
        object["CpOrderNumber"] = order.is_string() ? order.get<std::string>() : order.dump();
        SDKManager::OnSDKPay(object.dump());
    }
    // Comes after the loop so that the purchase remains pending until its orders have been
    // reported.
    if (m_store)
        m_store->ConfirmPendingPurchase(product);
    return true;
}

Engine::Routine InAppPurchasingManager::CloseLoading()
{
    co_await Engine::WaitForSeconds{0.01f};
    LoadingManager::Instance().close();
}

#pragma once
// The persistent component on the scene object "InAppPurchasingManager": it
// registers the pay list's products with the store, starts purchases, and
// sends every completed payment's receipt to the game server. Only when the
// server accepts the receipt is the purchase confirmed to the store; until
// then it stays pending there. It also hosts the hot-fix facade
// "HotFix_View.InAppPurchasingManagerFacade" (its "OnUpdate" runs every late
// frame). The first one made is the instance; later ones do nothing.
//
// The receipt check is an HTTPS POST on a worker thread; its reply is applied
// on the main thread by the routine that sent it: one "SDKManagerMediator.ON_PAY"
// per credited order, then the confirmation. A check that fails (network,
// status, a reply that is no JSON object, a "Code" that is no integer,
// "orders" that is no array) or that the server refuses (a "Code" other than
// 0, or none) confirms nothing, is logged, and closes the waiting overlay.
// Main thread only.

#include "services/detail/BackgroundWorker.h"
#include "services/store/PurchaseStore.h"
#include "services/update/InterpreterDomain.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

// Timeouts and size bound of one receipt check; the authorities trusted are
// those of the downloads (DownloadConfig::settings.caFile).
struct ReceiptCheckSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long maxReplyBytes = 1024 * 1024;
};

class InAppPurchasingManager final : public Engine::Component, public StoreListener {
public:
    // Written at start-up or by a test, on the main thread; each check copies it.
    static inline ReceiptCheckSettings receiptCheckSettings;

    [[nodiscard]] static InAppPurchasingManager* Instance() noexcept { return _instance.get(); }

    // The store to use; set before InitializePurchasing. None set: DesktopPurchaseStore.
    void SetStore(std::shared_ptr<PurchaseStore> store);
    // Registers every pay-list product (its "sku_name") as a consumable, in
    // list order, and starts the store's initialisation.
    void InitializePurchasing();
    // Starts the purchase of `id` with `payload` handed on unchanged; nothing
    // before initialisation has succeeded.
    void Buy(const std::string& id, const std::string& payload);

    // --- store listener ------------------------------------------------------
    void OnInitialized(PurchaseStore& controller) override;
    // Alert "初始化支付失败！(<reason>)"; the message is not shown.
    void OnInitializeFailed(InitializationFailureReason error, std::optional<std::string> message) override;
    // Starts the receipt check; the purchase stays pending meanwhile.
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override;
    // Alert "用户取消支付！" for a cancelled purchase, else the reason's name.
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;

    // --- receipt check ----------------------------------------------------------
    // Waits 0.01 s, then checks the product's receipt (HttpsPost).
    Engine::Routine SendInAppPurchasingPaySuccessed(StoreProduct product);
    // Sends one receipt check to `URL` off the main thread and applies its reply.
    Engine::Routine HttpsPost(std::string URL, StoreProduct product);
    // Waits 0.01 s, then closes the waiting overlay.
    Engine::Routine CloseLoading();
    // "https://" + GameConfig::Server + "/iOS/verifyReceipt.php"
    [[nodiscard]] static std::string ReceiptUrl();
    // The request body: "sig_uid", "playerguid", "realm_id", "sdk" and
    // "receipt-data", in this order, from the SDK object (0 and "sdk is null" without one).
    [[nodiscard]] static std::string ReceiptRequestBody(const StoreProduct& product);

    [[nodiscard]] PurchaseStore* controller() const noexcept { return m_StoreController; }
    [[nodiscard]] const std::shared_ptr<ScriptObject>& facade() const noexcept { return m_facade; }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    // Main thread: applies a reply that arrived whole; false when the check failed or was refused.
    bool applyReply(const std::string& reply, const StoreProduct& product);
    void checkFailed(const std::string& why);

    static inline Engine::Handle<InAppPurchasingManager> _instance;
    std::shared_ptr<PurchaseStore> m_store;
    PurchaseStore* m_StoreController = nullptr; // set once initialisation succeeded
    std::shared_ptr<InterpreterDomain> m_domain;
    std::shared_ptr<ScriptObject> m_facade;
    const InterpreterType* m_type = nullptr;
    const InterpreterMethod* methodUpdate = nullptr;
    // Last member: destroyed first, so a check still running ends before the rest goes.
    ServicesDetail::BackgroundWorker m_worker;
};

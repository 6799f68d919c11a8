#pragma once
// The platform's store purchasing service as InAppPurchasingManager uses it:
// products are registered by identifier as consumables, a purchase is started
// by identifier, a completed payment comes back with the store's receipt and
// stays pending with the store until it is confirmed. The store calls its
// listener on the main thread; a listener that goes away removes itself
// first. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class PurchaseProcessingResult { Complete, Pending };

[[nodiscard]] std::string_view ReasonName(InitializationFailureReason reason) noexcept;
[[nodiscard]] std::string_view ReasonName(PurchaseFailureReason reason) noexcept;

// One purchased (or failed) product as the store reports it.
struct StoreProduct {
    std::string id;            // the store identifier ("sku_name" of the pay list)
    std::string receipt;       // the store's receipt, passed on unchanged; a secret: never logged
    std::string transactionId; // names the pending purchase to confirm
};

class PurchaseStore;

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(PurchaseStore& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason error, std::optional<std::string> message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class PurchaseStore {
public:
    virtual ~PurchaseStore() = default;
    // Registers the consumable products, in order, and starts initialisation;
    // the outcome reaches `listener`.
    virtual void Initialize(StoreListener& listener, const std::vector<std::string>& consumableIds) = 0;
    virtual void InitiatePurchase(const std::string& productId, const std::string& payload) = 0;
    // The purchase is done: the store stops reporting it as pending.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
    // `listener` receives nothing more.
    virtual void RemoveListener(const StoreListener& listener) = 0;
};

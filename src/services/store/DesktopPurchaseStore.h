#pragma once
// The store of the desktop build, where no store service exists: every
// registered product can be bought at once. Initialisation succeeds in the
// next frame (fails with NoProductsAvailable for an empty list); a purchase of
// a registered product completes in the next frame with a receipt naming the
// store, the product, a transaction number and the payload, and stays pending
// until confirmed (at once when the listener answers Complete); an unregistered product fails with ProductUnavailable.
// Main thread only.

#include "services/store/PurchaseStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DesktopPurchaseStore final : public PurchaseStore, public std::enable_shared_from_this<DesktopPurchaseStore> {
public:
    void Initialize(StoreListener& listener, const std::vector<std::string>& consumableIds) override;
    void InitiatePurchase(const std::string& productId, const std::string& payload) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    void RemoveListener(const StoreListener& listener) override;

    // Transaction ids of the purchases not yet confirmed, oldest first.
    [[nodiscard]] const std::vector<std::string>& pendingTransactions() const noexcept { return m_pending; }

private:
    StoreListener* m_listener = nullptr;
    std::vector<std::string> m_products;
    std::vector<std::string> m_pending;
    std::uint64_t m_nextTransaction = 1;
};

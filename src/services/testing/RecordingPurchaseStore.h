#pragma once
// A test double of the store purchasing service: records the registered
// products, the purchases started and the purchases confirmed; the test plays
// the store's side by calling the listener (listener()) itself.

#include "services/store/PurchaseStore.h"

#include <string>
#include <utility>
#include <vector>

class RecordingPurchaseStore final : public PurchaseStore {
public:
    void Initialize(StoreListener& listener, const std::vector<std::string>& consumableIds) override
    {
        m_listener = &listener;
        registered = consumableIds;
        ++initializations;
    }
    void InitiatePurchase(const std::string& productId, const std::string& payload) override
    {
        purchases.emplace_back(productId, payload);
    }
    void ConfirmPendingPurchase(const StoreProduct& product) override { confirmed.push_back(product.transactionId); }
    void RemoveListener(const StoreListener& listener) override
    {
        if (m_listener == &listener)
            m_listener = nullptr;
    }

    // The listener given at initialisation, until it removed itself.
    [[nodiscard]] StoreListener* listener() const noexcept { return m_listener; }

    int initializations = 0;
    std::vector<std::string> registered;
    std::vector<std::pair<std::string, std::string>> purchases; // id, payload
    std::vector<std::string> confirmed;                         // transaction ids

private:
    StoreListener* m_listener = nullptr;
};

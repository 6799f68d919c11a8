/*
 * Serves purchases locally and reports each outcome through a callback posted to the main-thread
 * queue. A registered product's transaction id enters m_pending before its callback is queued and
 * leaves through ConfirmPendingPurchase. The callbacks hold a weak reference and check m_listener
 * again when they run, so destroying the store or removing the listener silences whatever is still
 * queued.
 */
#include "services/store/DesktopPurchaseStore.h"

#include "services/util/MainThreadQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void DesktopPurchaseStore::Initialize(StoreListener& listener, const std::vector<std::string>& consumableIds)
{
    m_listener = &listener;
    m_products = consumableIds;
    MainThreadQueue::bindToCurrentRuntime();
    // The store must be owned by a shared_ptr; otherwise weak_from_this() is empty and the
    // callback returns without reporting.
    MainThreadQueue::post([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self || !self->m_listener)
            return;
        if (self->m_products.empty())
            self->m_listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, std::nullopt);
        else
            self->m_listener->OnInitialized(*self);
    });
}

void DesktopPurchaseStore::InitiatePurchase(const std::string& productId, const std::string& payload)
{
    StoreProduct product{productId, {}, {}};
    const bool known = std::find(m_products.begin(), m_products.end(), productId) != m_products.end();
    if (known) {
        // The first purchase gets "desktop-1", the next "desktop-2"; an unregistered product uses
        // up no number and keeps an empty transactionId and receipt.
        product.transactionId = "desktop-" + std::to_string(m_nextTransaction++);
        nlohmann::ordered_json receipt;
        receipt["Store"] = "Desktop";
        receipt["TransactionID"] = product.transactionId;
        receipt["ProductID"] = productId;
        receipt["Payload"] = payload;
        // With the default handler, dump would throw on an id or payload that is not valid UTF-8.
        product.receipt = receipt.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        m_pending.push_back(product.transactionId);
    }
    MainThreadQueue::bindToCurrentRuntime();
    MainThreadQueue::post([weak = weak_from_this(), product, known] {
        auto self = weak.lock();
        if (!self || !self->m_listener)
            return;
        if (known) {
            if (self->m_listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
                self->ConfirmPendingPurchase(product);
        } else
            self->m_listener->OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable);
    });
}

void DesktopPurchaseStore::ConfirmPendingPurchase(const StoreProduct& product)
{
    // An id that is not in the list changes nothing, so confirming twice is allowed.
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), product.transactionId), m_pending.end());
}

void DesktopPurchaseStore::RemoveListener(const StoreListener& listener)
{
    if (m_listener == &listener)
        m_listener = nullptr;
}

/*
 * Turns the two failure enums into the names that InAppPurchasingManager puts into its logs and
 * alerts. Both overloads return views of string literals, so the text stays valid for the whole
 * program.
 */
#include "services/store/PurchaseStore.h"

std::string_view ReasonName(InitializationFailureReason reason) noexcept
{
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators, such as 3 cast to this type.
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) noexcept
{
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
        return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        return "Unknown";
    }
    // The same fallback for a value outside the enum; its text equals that of the Unknown
    // enumerator.
    return "Unknown";
}

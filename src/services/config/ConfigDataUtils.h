#pragma once
// The server configuration object that the hot-fix side hands over, the
// pay list taken from it, and the server clock derived from it. A
// configuration that fails a check is logged and changes nothing: it is
// read into a staging copy that replaces the current values whole.
// Main thread only.

#include "services/config/ConfigValue.h"
#include "services/config/SDKProductItem.h"
#include "services/util/DateTime.h"

#include "engine/Color32.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConfigDataUtils {
public:
    // Hands a JSON array of store product identifiers to the native SDK's product query.
    using ProductQuery = std::function<void(const std::string& productIdsJson)>;

    ConfigDataUtils() = default;
    // The shared instance, made on first use.
    [[nodiscard]] static ConfigDataUtils& Instance();

    void Init(std::string_view /*hostName*/) {}

    // Takes the server configuration object: "fix_time" (server time in
    // whole seconds since 1970, any value whose text form is a decimal whole
    // number) and "pay_list" (array of objects with the text keys "sku",
    // "name", "sku_name", "icon", "desc", "pay_money", "money", "bouns").
    // Then asks the store for the products' details (QueryProducts); once the
    // store has answered, a rebuilt pay list gets the last reply's details
    // again instead. False (logged with the failing field) when the object
    // fails a check; nothing changes then.
    bool setData(const ConfigValue& data);

    // The value under `key`, or null when no object is set or the key is absent.
    [[nodiscard]] const ConfigValue* GetVal(std::string_view key) const;
    [[nodiscard]] const std::vector<SDKProductItem>& PayList() const noexcept { return m_payList; }

    // Unless the store details were merged already, passes the pay list's
    // store identifiers, as a JSON array in pay-list order, to the product
    // query (nothing when none is installed: no SDK object).
    void QueryProducts();
    // Store details: a JSON array of objects with "productId", "name",
    // "formattedPrice" and "description". Checked whole first; false (logged)
    // and nothing merged when it fails. A non-empty reply marks the details
    // merged and is kept for the pay lists of later configurations; each
    // element updates the first pay-list item whose store identifier equals
    // its "productId"; unknown products are skipped.
    bool UpdatePayList(std::string_view productsJson);
    // Merges one checked product object into the first item with store identifier `key`; false when none has it.
    bool UpdateProduct(std::string_view key, const nlohmann::json& product);

    // Estimated server time in whole seconds since 1970 UTC: the device's
    // current UTC time (the running engine's clock) minus fix_time.
    [[nodiscard]] std::int64_t GetNowTime() const;
    // The wall-clock reading at UTC+8 of a time in seconds since 1970.
    [[nodiscard]] static DateTime GetDateTimeByStamp(std::int64_t stamp) noexcept;
    // Start of the current server day: 00:00 at UTC+8 of GetNowTime(), in
    // seconds since 1970 UTC, whatever the device's time zone.
    [[nodiscard]] std::int64_t GetNowDay0Stamp() const;
    [[nodiscard]] static Engine::Color32 GetVipNameColor(bool isVip) noexcept;

    [[nodiscard]] bool productsUpdated() const noexcept { return bProductsUpdated; }
    [[nodiscard]] std::int64_t fixTime() const noexcept { return fix_time; }
    [[nodiscard]] const std::optional<ConfigValue>& data() const noexcept { return obj; }

    // Installed by the native SDK bridge; empty when there is no SDK object.
    static void SetProductQuery(ProductQuery query);

private:
    [[nodiscard]] static std::int64_t deviceUtcSeconds();
    void mergeProducts(const nlohmann::json& reply);

    std::optional<ConfigValue> obj;
    bool bProductsUpdated = false;
    std::int64_t fix_time = 0; // device clock minus server clock, seconds
    std::vector<SDKProductItem> m_payList;
    // The last non-empty store reply, checked: the store is asked once, so a
    // pay list rebuilt by a later configuration takes its details from here.
    std::shared_ptr<const nlohmann::json> m_lastProducts;
};

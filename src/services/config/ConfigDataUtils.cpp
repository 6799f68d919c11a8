/*
 * Holds the current server configuration and derives the server time, the day start and the pay
 * list from it. setData checks everything into locals and only then replaces the stored object,
 * clock offset and list. It then triggers the store query; the answer enters through UpdatePayList
 * and is merged into the list by store identifier. bProductsUpdated and m_lastProducts are set
 * together there, so a later setData merges the kept reply instead of asking again.
 */
#include "services/config/ConfigDataUtils.h"

#include "services/util/ColorUtils.h"
#include "services/util/EngineTools.h"

#include "engine/Clock.h"
#include "engine/JsonText.h"
#include "engine/Runtime.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

constexpr std::int64_t kServerZoneSeconds = 8 * 3600; // server calendar: UTC+8

// A function-local static is built on first use, so SetProductQuery works even during static
// initialisation.
ConfigDataUtils::ProductQuery& productQuery()
{
    static ConfigDataUtils::ProductQuery s_query;
    return s_query;
}

// Rounds towards minus infinity, where C++ division rounds towards zero: for -1 and 86400, q is 0
// with remainder -1, the signs differ, and the result is -1. Times before 1970 thus fall into the
// right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Stops at the first missing key and leaves `item` partly filled, so the caller must drop it on
// failure. A key that is present with a null value passes and yields empty text.
bool readPayItem(const ConfigValue& element, SDKProductItem& item, std::string& error)
{
    if (!element.isObject()) {
        error = "not an object";
        return false;
    }
    struct Field {
        const char* key;
        std::string SDKProductItem::*member;
    };
    static constexpr Field fields[] = {
        {"sku", &SDKProductItem::m_id},       {"name", &SDKProductItem::m_name},
        {"sku_name", &SDKProductItem::m_key}, {"icon", &SDKProductItem::m_icon},
        {"desc", &SDKProductItem::m_desc},    {"pay_money", &SDKProductItem::m_price},
        {"money", &SDKProductItem::m_amount}, {"bouns", &SDKProductItem::m_bouns},
    };
    for (const Field& field : fields) {
        const ConfigValue* value = element.find(field.key);
        if (!value) {
            error = std::string("\"") + field.key + "\" missing";
            return false;
        }
        item.*field.member = value->toText();
    }
    return true;
}

} // namespace

ConfigDataUtils& ConfigDataUtils::Instance()
{
    static ConfigDataUtils s_instance;
    return s_instance;
}

void ConfigDataUtils::SetProductQuery(ProductQuery query) { productQuery() = std::move(query); }

std::int64_t ConfigDataUtils::deviceUtcSeconds()
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    const double now = runtime ? runtime->clock().utcNow() : Engine::SystemClock().utcNow();
    return static_cast<std::int64_t>(std::floor(now));
}

bool ConfigDataUtils::setData(const ConfigValue& data)
{
    auto fail = [](const std::string& what) {
        EngineTools::LogError("ConfigDataUtils: server configuration: " + what + "; nothing applied");
        return false;
    };
    if (!data.isObject())
        return fail("not an object");

    const ConfigValue* fixTime = data.find("fix_time");
    if (!fixTime)
        return fail("\"fix_time\" missing");
    const std::optional<std::int64_t> serverTime = fixTime->toInteger();
    if (!serverTime)
        return fail("\"fix_time\" is not a whole number: \"" + fixTime->toText() + "\"");

    const ConfigValue* payList = data.find("pay_list");
    if (!payList)
        return fail("\"pay_list\" missing");
    if (!payList->isArray())
        return fail("\"pay_list\" is not an array");
    std::vector<SDKProductItem> staged;
    staged.reserve(payList->array()->size());
    for (std::size_t i = 0; i < payList->array()->size(); ++i) {
        SDKProductItem item;
        std::string error;
        if (!readPayItem((*payList->array())[i], item, error))
            return fail("\"pay_list\"[" + std::to_string(i) + "]: " + error);
        staged.push_back(std::move(item));
    }

    obj = data;
    // Device 1000 and server 940 give 60; when the device later reads 1010, GetNowTime returns
    // 950.
    fix_time = deviceUtcSeconds() - *serverTime;
    m_payList = std::move(staged);
    // The rebuilt list holds only the server's fields, so the kept store details must be merged
    // after the swap. QueryProducts then returns at once, because its flag was set along with the
    // kept reply.
    if (m_lastProducts)
        mergeProducts(*m_lastProducts);
    QueryProducts();
    return true;
}

// The pointer leads into the stored object, so do not keep it across a later setData.
const ConfigValue* ConfigDataUtils::GetVal(std::string_view key) const { return obj ? obj->find(key) : nullptr; }

void ConfigDataUtils::QueryProducts()
{
    if (bProductsUpdated)
        return;
    nlohmann::json ids = nlohmann::json::array();
    for (const SDKProductItem& item : m_payList)
        ids.push_back(item.m_key);
    if (const ProductQuery& query = productQuery())
        query(ids.dump());
}

bool ConfigDataUtils::UpdatePayList(std::string_view productsJson)
{
    std::string parseError;
    const std::optional<nlohmann::json> parsed = Engine::JsonText::Parse(productsJson, parseError);
    if (!parsed || !parsed->is_array()) {
        EngineTools::LogError("ConfigDataUtils: store products: not a JSON array" +
                              (parsed ? std::string() : " (" + parseError + ")") + "; nothing merged");
        return false;
    }
    const nlohmann::json& reply = *parsed;
    for (std::size_t i = 0; i < reply.size(); ++i) {
        const nlohmann::json& product = reply[i];
        for (const char* key : {"productId", "name", "formattedPrice", "description"}) {
            // The order matters: a const json may be indexed by key only when it is an object that
            // has the key. Numbers and booleans pass this check.
            if (!product.is_object() || !product.contains(key) || product[key].is_null() ||
                product[key].is_structured()) {
                EngineTools::LogError("ConfigDataUtils: store products[" + std::to_string(i) + "]: \"" + key +
                                      "\" missing or not text; nothing merged");
                return false;
            }
        }
    }
    // An empty reply leaves the flag clear, so the next QueryProducts asks again.
    if (!reply.empty()) {
        bProductsUpdated = true;
        m_lastProducts = std::make_shared<const nlohmann::json>(reply);
    }
    mergeProducts(reply);
    return true;
}

void ConfigDataUtils::mergeProducts(const nlohmann::json& reply)
{
    for (const nlohmann::json& product : reply) {
        const nlohmann::json& id = product["productId"];
        // A numeric identifier such as 1001 is dumped to the text 1001 for the comparison; dumping
        // a string would add quotes and prevent a match.
        UpdateProduct(id.is_string() ? id.get<std::string>() : id.dump(), product);
    }
}

bool ConfigDataUtils::UpdateProduct(std::string_view key, const nlohmann::json& product)
{
    for (SDKProductItem& item : m_payList) {
        if (item.m_key == key) {
            item.Update(product);
            return true;
        }
    }
    return false;
}

std::int64_t ConfigDataUtils::GetNowTime() const { return deviceUtcSeconds() - fix_time; }

DateTime ConfigDataUtils::GetDateTimeByStamp(std::int64_t stamp) noexcept
{
    return DateTime::fromSecondsSince1970(stamp + kServerZoneSeconds);
}

// Shifts to UTC+8, cuts to a whole day and shifts back. For a server time of 100000, local is
// 128800, the day number is 1, and the result is 86400 - 28800 = 57600, which is 16:00 UTC or
// midnight at UTC+8.
std::int64_t ConfigDataUtils::GetNowDay0Stamp() const
{
    const std::int64_t local = GetNowTime() + kServerZoneSeconds;
    return floorDiv(local, 86400) * 86400 - kServerZoneSeconds;
}

Engine::Color32 ConfigDataUtils::GetVipNameColor(bool isVip) noexcept
{
    return isVip ? ColorUtils::VipColor : ColorUtils::NormalColor;
}

#pragma once
// One purchasable product of the server configuration's pay list, with the
// store's details merged in once they arrive. All fields are texts.

#include <nlohmann/json_fwd.hpp>

#include <string>

class SDKProductItem {
public:
    std::string m_id;     // "sku"
    std::string m_name;   // "name"; the store's "name" once merged
    std::string m_price;  // "pay_money"; the store's "formattedPrice" once merged
    std::string m_amount; // "money"
    std::string m_bouns;  // "bouns"
    std::string m_key;    // "sku_name": the product's identifier in the store
    std::string m_icon;   // "icon"
    std::string m_desc;   // "desc"; the store's "description" once merged

    [[nodiscard]] const std::string& Id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    [[nodiscard]] const std::string& Price() const noexcept { return m_price; }
    [[nodiscard]] const std::string& Amount() const noexcept { return m_amount; }
    [[nodiscard]] const std::string& Bouns() const noexcept { return m_bouns; }
    [[nodiscard]] const std::string& Key() const noexcept { return m_key; }
    [[nodiscard]] const std::string& Icon() const noexcept { return m_icon; }
    [[nodiscard]] const std::string& Description() const noexcept { return m_desc; }

    // Takes "name", "formattedPrice" and "description" of a checked store
    // product object (ConfigDataUtils checks the reply before merging).
    void Update(const nlohmann::json& product);
};

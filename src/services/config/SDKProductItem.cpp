#include "services/config/SDKProductItem.h"

#include <nlohmann/json.hpp>

namespace {
std::string textOf(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }
} // namespace

void SDKProductItem::Update(const nlohmann::json& product)
{
    m_name = textOf(product.at("name"));
    m_price = textOf(product.at("formattedPrice"));
    m_desc = textOf(product.at("description"));
}

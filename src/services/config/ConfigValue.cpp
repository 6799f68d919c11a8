/*
 * Converts configuration values between JSON, the variant and text. fromJson and toJson walk
 * arrays and objects recursively. toInteger parses what toText returns, so a number and a text
 * with the same digits read alike.
 */
#include "services/config/ConfigValue.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

ConfigValue ConfigValue::fromJson(const nlohmann::json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::boolean:
        return ConfigValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return ConfigValue(json.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        // Values above INT64_MAX do not fit the signed alternative and become doubles, which may
        // lose low digits; 9223372036854775807 is the last one kept as a whole number.
        if (json.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
            return ConfigValue(static_cast<std::int64_t>(json.get<std::uint64_t>()));
        return ConfigValue(json.get<double>());
    case nlohmann::json::value_t::number_float:
        return ConfigValue(json.get<double>());
    case nlohmann::json::value_t::string:
        return ConfigValue(json.get<std::string>());
    case nlohmann::json::value_t::array: {
        Array array;
        for (const auto& element : json)
            array.push_back(fromJson(element));
        return ConfigValue(std::move(array));
    }
    case nlohmann::json::value_t::object: {
        Object object;
        for (const auto& [key, value] : json.items())
            object.emplace(key, fromJson(value));
        return ConfigValue(std::move(object));
    }
    // JSON null arrives here and becomes the empty value, as do binary and discarded values.
    default:
        return {};
    }
}

nlohmann::json ConfigValue::toJson() const
{
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, Array>) {
                nlohmann::json out = nlohmann::json::array();
                for (const ConfigValue& element : v)
                    out.push_back(element.toJson());
                return out;
            } else if constexpr (std::is_same_v<T, Object>) {
                nlohmann::json out = nlohmann::json::object();
                for (const auto& [key, value] : v)
                    out[key] = value.toJson();
                return out;
            } else {
                return v;
            }
        },
        m_value);
}

const ConfigValue* ConfigValue::find(std::string_view key) const noexcept
{
    const Object* o = object();
    if (!o)
        return nullptr;
    const auto it = o->find(key);
    return it == o->end() ? nullptr : &it->second;
}

std::string ConfigValue::toText() const
{
    if (const auto* text = std::get_if<std::string>(&m_value))
        return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&m_value))
        return std::to_string(*whole);
    if (const auto* flag = std::get_if<bool>(&m_value))
        return *flag ? "True" : "False";
    if (const auto* number = std::get_if<double>(&m_value)) {
        // Below 2^53 a double holds every whole number exactly, and the cast to int64 cannot
        // overflow. So 3.0 gives "3", while 2.5, 1e16, infinities and NaN go on to to_chars.
        if (std::isfinite(*number) && std::trunc(*number) == *number && std::fabs(*number) < 9.007199254740992e15)
            return std::to_string(static_cast<std::int64_t>(*number));
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *number);
        return std::string(buffer, result.ptr);
    }
    // Must come before the dump, which would turn the empty value into the text "null".
    if (isNull())
        return {};
    return toJson().dump();
}

std::optional<std::int64_t> ConfigValue::toInteger() const
{
    const std::string text = toText();
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here: "+5" gives
    // 5.
    if (begin != end && *begin == '+')
        ++begin;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be consumed: "12a" and "2.5" stop before the end, "True" and a lone "+"
    // hold no digits to start with, and a number outside int64 sets ec.
    if (ec != std::errc() || ptr != end || begin == end)
        return std::nullopt;
    return value;
}

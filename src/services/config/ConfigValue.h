#pragma once
// A value of the server configuration object as the remoting client decodes
// it: nothing, a boolean, a whole number, a number, a text, an array or an
// object (a table from text keys to values). Every value has a text form,
// which is what the configuration readers parse.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class ConfigValue {
public:
    using Array = std::vector<ConfigValue>;
    using Object = std::map<std::string, ConfigValue, std::less<>>;

    ConfigValue() noexcept = default;
    ConfigValue(bool value) : m_value(value) {}
    ConfigValue(int value) : m_value(static_cast<std::int64_t>(value)) {}
    ConfigValue(std::int64_t value) : m_value(value) {}
    ConfigValue(double value) : m_value(value) {}
    ConfigValue(const char* value) : m_value(std::string(value)) {}
    ConfigValue(std::string value) : m_value(std::move(value)) {}
    ConfigValue(Array value) : m_value(std::move(value)) {}
    ConfigValue(Object value) : m_value(std::move(value)) {}

    // From JSON (null, booleans, numbers, texts, arrays, objects map one to one).
    [[nodiscard]] static ConfigValue fromJson(const nlohmann::json& json);
    [[nodiscard]] nlohmann::json toJson() const;

    [[nodiscard]] bool isNull() const noexcept { return std::holds_alternative<std::monostate>(m_value); }
    [[nodiscard]] bool isObject() const noexcept { return std::holds_alternative<Object>(m_value); }
    [[nodiscard]] bool isArray() const noexcept { return std::holds_alternative<Array>(m_value); }
    [[nodiscard]] const Object* object() const noexcept { return std::get_if<Object>(&m_value); }
    [[nodiscard]] const Array* array() const noexcept { return std::get_if<Array>(&m_value); }
    // The entry under `key` of an object; null when absent or not an object.
    [[nodiscard]] const ConfigValue* find(std::string_view key) const noexcept;

    // Text form: texts as they are; whole numbers in decimal; numbers with a
    // whole value as whole numbers, others in shortest round-trip form;
    // booleans "True" / "False"; nothing as empty text; arrays and objects as JSON.
    [[nodiscard]] std::string toText() const;
    // The text form read as a decimal whole number (optional sign, digits only).
    [[nodiscard]] std::optional<std::int64_t> toInteger() const;

    [[nodiscard]] bool operator==(const ConfigValue&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> m_value;
};

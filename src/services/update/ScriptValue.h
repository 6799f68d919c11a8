#pragma once
// A value passed to or returned from the byte-code interpreter that hosts the
// hot-fix assembly: nothing, a boolean, a whole number, a number, a text, a
// scene object, an interpreter object, a native callback taking one value, or
// a list of values. Main thread only (scene objects are held as handles).

#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class ScriptObject;

class ScriptValue {
public:
    using Action = std::function<void(const ScriptValue&)>;
    using List = std::vector<ScriptValue>;

    ScriptValue() noexcept = default;
    ScriptValue(bool value) : m_value(value) {}
    ScriptValue(int value) : m_value(static_cast<std::int64_t>(value)) {}
    ScriptValue(std::int64_t value) : m_value(value) {}
    ScriptValue(double value) : m_value(value) {}
    ScriptValue(const char* value) : m_value(std::string(value)) {}
    ScriptValue(std::string value) : m_value(std::move(value)) {}
    ScriptValue(Engine::GameObject* object) : m_value(Engine::Handle<Engine::GameObject>(object)) {}
    ScriptValue(std::shared_ptr<ScriptObject> object) : m_value(std::move(object)) {}
    ScriptValue(Action action) : m_value(std::move(action)) {}
    ScriptValue(List list) : m_value(std::make_shared<const List>(std::move(list))) {}

    [[nodiscard]] bool isNone() const noexcept { return std::holds_alternative<std::monostate>(m_value); }
    [[nodiscard]] const bool* asBool() const noexcept { return std::get_if<bool>(&m_value); }
    [[nodiscard]] const std::int64_t* asInt() const noexcept { return std::get_if<std::int64_t>(&m_value); }
    [[nodiscard]] const double* asNumber() const noexcept { return std::get_if<double>(&m_value); }
    [[nodiscard]] const std::string* asText() const noexcept { return std::get_if<std::string>(&m_value); }
    // The scene object, or null (also when it has been destroyed since).
    [[nodiscard]] Engine::GameObject* asGameObject() const noexcept;
    [[nodiscard]] const std::shared_ptr<ScriptObject>* asObject() const noexcept
    {
        return std::get_if<std::shared_ptr<ScriptObject>>(&m_value);
    }
    [[nodiscard]] const Action* asAction() const noexcept { return std::get_if<Action>(&m_value); }
    [[nodiscard]] const List* asList() const noexcept;

    // Equal kinds and values; objects, callbacks and lists by identity.
    [[nodiscard]] bool operator==(const ScriptValue& other) const noexcept;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Engine::Handle<Engine::GameObject>,
                 std::shared_ptr<ScriptObject>, Action, std::shared_ptr<const List>>
        m_value;
};

/*
 * Looks up the members registered on a native class and converts script values to native ones,
 * raising ScriptError for a value of the wrong kind. The lookups answer an unknown name with null
 * and leave the error to the caller, while the conversions raise it themselves with the caller's
 * `what` in the message.
 */
#include "hotfix/NativeClass.h"

#include <cmath>
#include <limits>

const InterpreterType& NativeObject::type() const { return *m_class; }

// The pointer leads into the map's own node, so adding other properties does not invalidate it. A
// read-only property is found as well; its `set` is empty and must be tested before it is called.
const NativeClass::Property* NativeClass::property(std::string_view name) const
{
    const auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : &it->second;
}

const NativeClass::Method* NativeClass::method(std::string_view name) const
{
    const auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : &it->second;
}

namespace {

[[noreturn]] void WrongKind(std::string_view what, const char* expected)
{
    throw ScriptError(std::string(what) + ": " + expected + " is expected");
}

} // namespace

std::int32_t NativeArgs::Int32(const ScriptValue& value, std::string_view what)
{
    std::int64_t whole = 0;
    if (const std::int64_t* i = value.asInt()) {
        whole = *i;
    } else if (const double* d = value.asNumber()) {
        // 3.0 is the whole number 3; 3.5 is no whole number.
        if (!std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) > 9.0e15)
            WrongKind(what, "a whole number");
        // The 9.0e15 limit lies below 2^53, so this cast is exact and cannot overflow. 3e9 gets
        // this far and is then refused by the 32-bit test, while 3.5 and NaN have already failed.
        whole = static_cast<std::int64_t>(*d);
    } else {
        WrongKind(what, "a whole number");
    }
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        throw ScriptError(std::string(what) + ": " + std::to_string(whole) + " is outside the 32-bit range");
    return static_cast<std::int32_t>(whole);
}

double NativeArgs::Number(const ScriptValue& value, std::string_view what)
{
    if (const std::int64_t* i = value.asInt())
        return static_cast<double>(*i);
    if (const double* d = value.asNumber())
        return *d;
    WrongKind(what, "a number");
}

bool NativeArgs::Bool(const ScriptValue& value, std::string_view what)
{
    if (const bool* b = value.asBool())
        return *b;
    WrongKind(what, "a boolean");
}

std::string NativeArgs::Text(const ScriptValue& value, std::string_view what)
{
    if (const std::string* s = value.asText())
        return *s;
    WrongKind(what, "a text");
}

std::optional<std::string> NativeArgs::OptionalText(const ScriptValue& value, std::string_view what)
{
    if (value.isNone())
        return std::nullopt;
    return Text(value, what);
}

Engine::GameObject& NativeArgs::SceneObject(const ScriptValue& value, std::string_view what)
{
    Engine::GameObject* go = value.asGameObject();
    if (go == nullptr)
        throw ScriptError("null reference: " + std::string(what) + " is no scene object");
    return *go;
}

const ScriptValue& NativeArgs::At(std::span<const ScriptValue> args, std::size_t index) noexcept
{
    // Static, so that the reference returned for a missing argument outlives the call. A reference
    // to a present argument is good only as long as the storage behind `args`.
    static const ScriptValue kNil;
    return index < args.size() ? args[index] : kNil;
}

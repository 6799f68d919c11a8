#pragma once
// Native classes that the hot-fix side makes and reads by name, described
// without Lua so that the layers above (the shell's data holders) can bind
// their own classes: registered on the domain (registerNativeClass), a
// class `Name` becomes the global table `Name` with `Name.New(...)` (also
// `Name(...)`) and its static functions; an instance is a shared native
// object whose members are properties (read as `obj.field`, written as
// `obj.field = v`) and methods (`obj:Method(...)`). A member that does not
// exist, a value of the wrong kind, a read-only property written or a
// constructor that throws is a script error naming the class and the
// member. Two instances over the same native value are equal (==). Passed back to native code, an instance is a ScriptValue holding
// the NativeObject itself (the same native value, not a copy). Main thread.

#include "services/update/InterpreterDomain.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class NativeClass;

// One instance as the hot-fix side holds it.
class NativeObject : public ScriptObject {
public:
    explicit NativeObject(const NativeClass& nativeClass) noexcept : m_class(&nativeClass) {}
    [[nodiscard]] const InterpreterType& type() const override;
    [[nodiscard]] const NativeClass& nativeClass() const noexcept { return *m_class; }
    // The native value's address: two instances over one value are equal.
    [[nodiscard]] virtual const void* address() const noexcept = 0;

private:
    const NativeClass* m_class;
};

template <class T>
class NativeValue final : public NativeObject {
public:
    NativeValue(const NativeClass& nativeClass, std::shared_ptr<T> value)
        : NativeObject(nativeClass), m_value(std::move(value))
    {}
    [[nodiscard]] T& value() const noexcept { return *m_value; }
    [[nodiscard]] const std::shared_ptr<T>& shared() const noexcept { return m_value; }
    [[nodiscard]] const void* address() const noexcept override { return m_value.get(); }

private:
    std::shared_ptr<T> m_value;
};

// Conversions of the values the hot-fix side passes; each raises ScriptError
// naming `what` for a value of another kind.
namespace NativeArgs {
[[nodiscard]] std::int32_t Int32(const ScriptValue& value, std::string_view what);
[[nodiscard]] double Number(const ScriptValue& value, std::string_view what);
[[nodiscard]] bool Bool(const ScriptValue& value, std::string_view what);
[[nodiscard]] std::string Text(const ScriptValue& value, std::string_view what);
// nil: none.
[[nodiscard]] std::optional<std::string> OptionalText(const ScriptValue& value, std::string_view what);
[[nodiscard]] Engine::GameObject& SceneObject(const ScriptValue& value, std::string_view what);
// The argument `index` of `args` (nil when there are fewer).
[[nodiscard]] const ScriptValue& At(std::span<const ScriptValue> args, std::size_t index) noexcept;

// The T of an instance of class `expected`; raises ScriptError for nil
// ("null reference") and for anything else ("invalid cast").
template <class T>
T& Of(const ScriptValue& value, const NativeClass& expected, std::string_view what);
} // namespace NativeArgs

class NativeClass : public InterpreterType {
public:
    using Function = std::function<ScriptValue(std::span<const ScriptValue> args)>;
    using Getter = std::function<ScriptValue(const NativeObject& self)>;
    using Setter = std::function<void(const NativeObject& self, const ScriptValue& value)>;
    using Method = std::function<ScriptValue(const NativeObject& self, std::span<const ScriptValue> args)>;

    struct Property {
        Getter get;
        Setter set; // none: read-only
    };

    explicit NativeClass(std::string name) : m_name(std::move(name)) {}
    [[nodiscard]] const std::string& fullName() const override { return m_name; }

    // `Name.New(...)` and `Name(...)`: the value it returns (an instance).
    void SetConstructor(Function make) { m_constructor = std::move(make); }
    void AddStatic(std::string name, Function function) { m_statics[std::move(name)] = std::move(function); }
    void AddProperty(std::string name, Getter get, Setter set = {})
    {
        m_properties[std::move(name)] = {std::move(get), std::move(set)};
    }
    void AddMethod(std::string name, Method method) { m_methods[std::move(name)] = std::move(method); }

    [[nodiscard]] const Function* constructor() const noexcept { return m_constructor ? &m_constructor : nullptr; }
    [[nodiscard]] const std::map<std::string, Function, std::less<>>& statics() const noexcept { return m_statics; }
    [[nodiscard]] const std::map<std::string, Method, std::less<>>& methods() const noexcept { return m_methods; }
    [[nodiscard]] const Property* property(std::string_view name) const;
    [[nodiscard]] const Method* method(std::string_view name) const;

private:
    std::string m_name;
    Function m_constructor;
    std::map<std::string, Function, std::less<>> m_statics;
    std::map<std::string, Property, std::less<>> m_properties;
    std::map<std::string, Method, std::less<>> m_methods;
};

// A class over the native type T: instances hold a std::shared_ptr<T>.
template <class T>
class NativeClassOf final : public NativeClass {
public:
    using NativeClass::NativeClass;

    // An instance of this class over `value`.
    [[nodiscard]] ScriptValue Wrap(std::shared_ptr<T> value) const
    {
        return ScriptValue(std::static_pointer_cast<ScriptObject>(std::make_shared<NativeValue<T>>(*this, value)));
    }
    [[nodiscard]] static T& Self(const NativeObject& self) { return static_cast<const NativeValue<T>&>(self).value(); }

    // A data member as a read-write property: 32-bit integers, floats and
    // doubles, bools, texts and optional texts (nil when unset).
    template <class M>
    void AddField(std::string name, M T::*member)
    {
        const std::string what = fullName() + "." + name;
        AddProperty(
            name, [member](const NativeObject& self) { return ToValue(Self(self).*member); },
            [member, what](const NativeObject& self, const ScriptValue& value) {
                Self(self).*member = FromValue<M>(value, what);
            });
    }

    template <class M>
    [[nodiscard]] static ScriptValue ToValue(const M& v)
    {
        if constexpr (std::is_same_v<M, std::optional<std::string>>)
            return v ? ScriptValue(*v) : ScriptValue();
        else if constexpr (std::is_same_v<M, std::string>)
            return ScriptValue(v);
        else if constexpr (std::is_same_v<M, bool>)
            return ScriptValue(v);
        else if constexpr (std::is_floating_point_v<M>)
            return ScriptValue(static_cast<double>(v));
        else if constexpr (std::is_enum_v<M>)
            return ScriptValue(static_cast<std::int64_t>(v));
        else
            return ScriptValue(static_cast<std::int64_t>(v));
    }
    template <class M>
    [[nodiscard]] static M FromValue(const ScriptValue& value, std::string_view what)
    {
        if constexpr (std::is_same_v<M, std::optional<std::string>>)
            return NativeArgs::OptionalText(value, what);
        else if constexpr (std::is_same_v<M, std::string>)
            return NativeArgs::Text(value, what);
        else if constexpr (std::is_same_v<M, bool>)
            return NativeArgs::Bool(value, what);
        else if constexpr (std::is_floating_point_v<M>)
            return static_cast<M>(NativeArgs::Number(value, what));
        else if constexpr (std::is_enum_v<M>)
            return static_cast<M>(NativeArgs::Int32(value, what));
        else
            return static_cast<M>(NativeArgs::Int32(value, what));
    }
};

template <class T>
T& NativeArgs::Of(const ScriptValue& value, const NativeClass& expected, std::string_view what)
{
    if (value.isNone())
        throw ScriptError("null reference: " + std::string(what) + " is nil");
    const std::shared_ptr<ScriptObject>* object = value.asObject();
    const auto* native = object ? dynamic_cast<const NativeObject*>(object->get()) : nullptr;
    if (native == nullptr || &native->nativeClass() != &expected)
        throw ScriptError("invalid cast: " + std::string(what) + " is no " + expected.fullName());
    return NativeClassOf<T>::Self(*native);
}

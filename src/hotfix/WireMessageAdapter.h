#pragma once
// Cross-binding adaptor of wire messages: comparable to objects and
// enumerable as bytes. "CompareTo" then "System.IComparable.CompareTo"
// (1, a whole number; 0 without it) is looked up once per instance;
// "GetEnumerator" then "System.Collections.Generic.IEnumerable.GetEnumerator"
// (0) is looked up at every call: it must return a hot-fix enumerator of
// bytes (nothing: no bytes; anything else: "invalid cast"). Its text form is
// the native one (the adaptor type's name).

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

#include <cstdint>

class WireMessageAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public LuaObject {
    public:
        using LuaObject::LuaObject;
        [[nodiscard]] std::int32_t CompareTo(const ScriptValue& other);
        [[nodiscard]] std::vector<std::uint8_t> GetEnumerator();
        [[nodiscard]] std::string toString() const override { return "WireMessageAdapter.Adaptor"; }

    private:
        CachedMethod m_compareTo;
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "WireMessage"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override
    {
        return {"System.IComparable<object>", "System.IComparable", "System.Collections.Generic.IEnumerable<byte>"};
    }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "WireMessageAdapter.Adaptor"; }
    [[nodiscard]] std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                            int id) const override;
};

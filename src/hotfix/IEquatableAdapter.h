#pragma once
// Cross-binding adaptor of "equatable to hot-fix objects": "Equals" then
// "System.IEquatable.Equals" (1, a bool; false without it), looked up once
// per instance.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"

class IEquatableAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public LuaObject {
    public:
        using LuaObject::LuaObject;
        [[nodiscard]] bool Equals(const ScriptValue& other);

    private:
        CachedMethod m_equals;
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "Equatable"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override { return {"System.IEquatable<object>"}; }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "IEquatableAdapter.Adaptor"; }
    [[nodiscard]] std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                            int id) const override;
};

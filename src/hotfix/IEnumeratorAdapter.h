#pragma once
// Cross-binding adaptor of the enumerator (of objects, plain, disposable):
// hot-fix enumerators step as engine routines. Forwarded, each looked up
// once per instance: "MoveNext" (0, a bool; false without it), "Reset" (0),
// the current element "get_Current" then
// "System.Collections.IEnumerator.get_Current" (0; nil without it),
// "Dispose" then "System.IDisposable.Dispose" (0). Its text form is the
// native one (the adaptor type's name).
//
// A Lua coroutine (or a function, run as one) is an enumerator too: each
// step resumes it; what it yields is the current element.

#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/ScriptEnumerator.h"

class IEnumeratorAdapter final : public CrossBindingAdaptor {
public:
    class Adaptor final : public LuaObject, public ScriptEnumerator {
    public:
        using LuaObject::LuaObject;
        bool moveNext() override;
        [[nodiscard]] ScriptValue current() override;
        void reset() override;
        void dispose() override;
        [[nodiscard]] std::string toString() const override { return "IEnumeratorAdapter.Adaptor"; }

    private:
        CachedMethod m_moveNext, m_current, m_reset, m_dispose;
    };

    [[nodiscard]] std::string_view key() const noexcept override { return "Enumerator"; }
    [[nodiscard]] std::vector<std::string> baseTypes() const override
    {
        return {"System.Collections.Generic.IEnumerator<object>", "System.Collections.IEnumerator",
                "System.IDisposable"};
    }
    [[nodiscard]] std::string_view adaptorType() const noexcept override { return "IEnumeratorAdapter.Adaptor"; }
    [[nodiscard]] std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                            int id) const override;

    // The enumerator of the Lua value at `index`: a hot-fix enumerator, a
    // coroutine or a function. Raises ScriptError ("invalid cast") otherwise.
    [[nodiscard]] static std::shared_ptr<ScriptEnumerator> enumeratorAt(lua_State* L, int index);
    // The same for a value native code holds.
    [[nodiscard]] static std::shared_ptr<ScriptEnumerator> enumeratorOf(LuaInterpreterDomain& domain,
                                                                        const ScriptValue& value);
};

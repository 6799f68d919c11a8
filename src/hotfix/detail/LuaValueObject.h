#pragma once
// A Lua value with no companion (a function, a coroutine, a class table, a
// component handle, ...) carried through native code as a ScriptObject, so
// that it comes back to Lua as the same value.

#include "hotfix/LuaRef.h"

#include "services/update/InterpreterDomain.h"

#include <string>

namespace HotfixDetail {

class ValueType final : public InterpreterType {
public:
    explicit ValueType(std::string name) : m_name(std::move(name)) {}
    [[nodiscard]] const std::string& fullName() const override { return m_name; }

private:
    std::string m_name;
};

class LuaValueObject final : public ScriptObject {
public:
    LuaValueObject(const InterpreterType& type, LuaRef ref) : m_type(&type), m_ref(std::move(ref)) {}
    [[nodiscard]] const InterpreterType& type() const override { return *m_type; }
    [[nodiscard]] const LuaRef& ref() const noexcept { return m_ref; }

private:
    const InterpreterType* m_type;
    LuaRef m_ref;
};

// The pseudo type of a Lua value kind ("lua.function", "lua.thread", ...).
[[nodiscard]] const InterpreterType& valueType(int luaType);

} // namespace HotfixDetail

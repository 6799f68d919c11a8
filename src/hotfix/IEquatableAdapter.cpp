/*
 * Answers native equality questions by calling the Lua object's own Equals.
 */
#include "hotfix/IEquatableAdapter.h"

bool IEquatableAdapter::Adaptor::Equals(const ScriptValue& other)
{
    const LuaMethod* m = lookup(m_equals, "Equals", 1, "System.IEquatable.Equals");
    // An object without the method equals nothing, not even itself; a result that is not a bool
    // raises instead of counting as false.
    if (m == nullptr)
        return false;
    const ScriptValue args[] = {other};
    const ScriptValue result = call(*m, args);
    if (result.asBool() == nullptr)
        throw ScriptError(luaType().fullName() + ".Equals returned no bool");
    return *result.asBool();
}

std::shared_ptr<LuaObject> IEquatableAdapter::createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                             int id) const
{
    return std::make_shared<Adaptor>(domain, type, id);
}

#include "hotfix/WireMessageAdapter.h"
#include "hotfix/IEnumeratorAdapter.h"

std::int32_t WireMessageAdapter::Adaptor::CompareTo(const ScriptValue& other)
{
    const LuaMethod* m = lookup(m_compareTo, "CompareTo", 1, "System.IComparable.CompareTo");
    if (m == nullptr)
        return 0;
    const ScriptValue args[] = {other};
    const ScriptValue result = call(*m, args);
    if (result.asInt() == nullptr)
        throw ScriptError(luaType().fullName() + ".CompareTo returned no whole number");
    return static_cast<std::int32_t>(*result.asInt());
}

std::vector<std::uint8_t> WireMessageAdapter::Adaptor::GetEnumerator()
{
    LuaInterpreterDomain* d = domain();
    if (d == nullptr)
        return {};
    const InterpreterMethod* m = d->getMethod(luaType(), "GetEnumerator", 0);
    if (m == nullptr)
        m = d->getMethod(luaType(), "System.Collections.Generic.IEnumerable.GetEnumerator", 0);
    if (m == nullptr)
        return {};
    const ScriptValue result = call(static_cast<const LuaMethod&>(*m));
    if (result.isNone())
        return {};
    const std::shared_ptr<ScriptObject>* object = result.asObject();
    auto enumerator = object ? std::dynamic_pointer_cast<IEnumeratorAdapter::Adaptor>(*object) : nullptr;
    if (!enumerator)
        throw ScriptError("invalid cast: " + luaType().fullName() + ".GetEnumerator returned no enumerator of bytes");
    std::vector<std::uint8_t> bytes;
    while (enumerator->moveNext()) {
        const ScriptValue current = enumerator->current();
        if (current.asInt() == nullptr || *current.asInt() < 0 || *current.asInt() > 255)
            throw ScriptError("invalid cast: " + luaType().fullName() +
                              "'s enumerator gave an element that is no byte");
        bytes.push_back(static_cast<std::uint8_t>(*current.asInt()));
    }
    return bytes;
}

std::shared_ptr<LuaObject> WireMessageAdapter::createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                              int id) const
{
    return std::make_shared<Adaptor>(domain, type, id);
}

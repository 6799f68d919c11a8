/*
 * Lets native code step enumerators written in Lua, either as objects with MoveNext and its
 * companions or as coroutines. enumeratorAt picks the form from the Lua value, enumeratorOf does
 * the same for a held value, and RunScriptEnumerator drives the result as an engine routine. One
 * step is moveNext followed by current; after moveNext returns false there is no further element
 * to read.
 */
#include "hotfix/IEnumeratorAdapter.h"
#include "hotfix/detail/LuaCore.h"

#include "services/util/EngineTools.h"

namespace {

using HotfixDetail::DomainCore;
using HotfixDetail::StackGuard;

// A Lua coroutine stepped from native code.
class CoroutineEnumerator final : public ScriptEnumerator {
public:
    CoroutineEnumerator(LuaInterpreterDomain& domain, LuaRef thread)
        : m_core(domain.core()), m_domain(&domain), m_thread(std::move(thread))
    {}

    bool moveNext() override
    {
        // The weak reference lets an enumerator outlive its domain: the raw m_domain is used only
        // after this lock succeeds and the core is not closing.
        const std::shared_ptr<DomainCore> core = m_core.lock();
        if (!core || core->closing || m_finished)
            return false;
        core->requireMainThread();
        lua_State* L = core->L;
        StackGuard guard(L);
        m_thread.push(L);
        lua_State* co = lua_tothread(L, -1);
        // A thread that is not suspended and has an empty stack has nothing left to run.
        if (co == nullptr || (lua_status(co) != LUA_YIELD && lua_gettop(co) == 0)) {
            m_finished = true;
            return false;
        }
        // A fresh coroutine holding its function and two arguments has three stack slots, giving
        // nargs 2; a suspended one is resumed with none.
        int nres = 0;
        // A coroutine not started yet has its function on its stack.
        const int nargs = lua_status(co) == LUA_YIELD ? 0 : lua_gettop(co) - 1;
        bool yielded = false;
        try {
            yielded = core->resume(co, nargs, &nres);
        } catch (...) {
            // Marked before rethrowing, so that a later step returns false instead of resuming a
            // failed coroutine.
            m_finished = true;
            throw;
        }
        // Only the last value counts: yielding a and b makes b the current element, and yielding
        // nothing makes it an empty value.
        m_current = nres > 0 ? m_domain->pullValue(co, -1) : ScriptValue();
        // The yielded values must be off the coroutine's stack before the next resume.
        lua_pop(co, nres);
        if (!yielded)
            m_finished = true;
        return yielded;
    }
    [[nodiscard]] ScriptValue current() override { return m_current; }
    void reset() override {}
    void dispose() override {}

private:
    std::weak_ptr<DomainCore> m_core;
    LuaInterpreterDomain* m_domain;
    LuaRef m_thread;
    ScriptValue m_current;
    bool m_finished = false;
};

} // namespace

bool IEnumeratorAdapter::Adaptor::moveNext()
{
    const LuaMethod* m = lookup(m_moveNext, "MoveNext", 0);
    if (m == nullptr)
        return false;
    const ScriptValue more = call(*m);
    // A missing MoveNext ends the enumeration quietly, but one that returns something other than a
    // bool is an error.
    if (more.asBool() == nullptr)
        throw ScriptError(luaType().fullName() + ".MoveNext returned no bool");
    return *more.asBool();
}

ScriptValue IEnumeratorAdapter::Adaptor::current()
{
    const LuaMethod* m = lookup(m_current, "get_Current", 0, "System.Collections.IEnumerator.get_Current");
    return m ? call(*m) : ScriptValue();
}

void IEnumeratorAdapter::Adaptor::reset()
{
    if (const LuaMethod* m = lookup(m_reset, "Reset", 0))
        call(*m);
}

void IEnumeratorAdapter::Adaptor::dispose()
{
    if (const LuaMethod* m = lookup(m_dispose, "Dispose", 0, "System.IDisposable.Dispose"))
        call(*m);
}

std::shared_ptr<LuaObject> IEnumeratorAdapter::createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                              int id) const
{
    return std::make_shared<Adaptor>(domain, type, id);
}

std::shared_ptr<ScriptEnumerator> IEnumeratorAdapter::enumeratorAt(lua_State* L, int index)
{
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    // Made absolute because the pushes below would shift a negative index.
    index = lua_absindex(L, index);
    if (lua_isfunction(L, index)) {
        lua_State* co = lua_newthread(L);
        lua_pushvalue(L, index);
        lua_xmove(L, co, 1);
        return std::make_shared<CoroutineEnumerator>(domain, LuaRef::pop(domain.core(), L));
    }
    if (lua_isthread(L, index)) {
        // The given thread itself is referenced, not a copy, so script code resuming it advances
        // this enumerator too.
        lua_pushvalue(L, index);
        return std::make_shared<CoroutineEnumerator>(domain, LuaRef::pop(domain.core(), L));
    }
    if (std::shared_ptr<ScriptEnumerator> e = std::dynamic_pointer_cast<Adaptor>(domain.handOut(L, index)))
        return e;
    throw ScriptError(std::string("invalid cast: a coroutine, a function or a hot-fix enumerator is expected, got ") +
                      luaL_typename(L, index));
}

std::shared_ptr<ScriptEnumerator> IEnumeratorAdapter::enumeratorOf(LuaInterpreterDomain& domain,
                                                                   const ScriptValue& value)
{
    lua_State* L = domain.state();
    StackGuard guard(L);
    domain.pushValue(L, value);
    return enumeratorAt(L, -1);
}

// --- the routine ---------------------------------------------------------------------------

Engine::Routine RunScriptEnumerator(std::shared_ptr<ScriptEnumerator> enumerator)
{
    if (!enumerator)
        co_return;
    while (enumerator->moveNext()) {
        // Kept in a local across the suspension, since wait points into the object it holds.
        // Anything that is not a wait value, nil included, means one frame.
        const ScriptValue current = enumerator->current();
        const std::shared_ptr<ScriptObject>* object = current.asObject();
        const auto* wait = object ? dynamic_cast<const WaitForSecondsValue*>(object->get()) : nullptr;
        if (wait != nullptr)
            co_await Engine::WaitForSeconds{static_cast<float>(wait->seconds())};
        else
            co_await Engine::nextFrame;
    }
    enumerator->dispose();
}

/*
 * Lets a hot-fix class act as an MVC proxy. Calls from the native side enter the Adaptor's virtual
 * methods, which run the script's override or, without one, the base step. Calls from a script to
 * its base enter the free functions here, which lead to the same virtual methods; the running
 * marks keep the two directions from calling each other endlessly.
 */
#include "hotfix/ProxyAdapter.h"
#include "hotfix/detail/LuaNotification.h"
#include "hotfix/detail/RunningMark.h"

namespace {

using namespace HotfixDetail;

int baseInit(lua_State* L)
{
    auto& self = selfAs<ProxyAdapter::Adaptor>(L, 1, "Proxy.__init");
    self.setBase(optionalText(L, 2, "Proxy.__init: name"), bodyAt(L, LuaInterpreterDomain::of(L), 3));
    return 0;
}

int getProxyName(lua_State* L)
{
    const std::string& name = selfAs<ProxyAdapter::Adaptor>(L, 1, "Proxy:GetProxyName").getProxyName();
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

int getData(lua_State* L)
{
    auto& self = selfAs<ProxyAdapter::Adaptor>(L, 1, "Proxy:GetData");
    pushAny(L, LuaInterpreterDomain::of(L), self.getData());
    return 1;
}

int setData(lua_State* L)
{
    auto& self = selfAs<ProxyAdapter::Adaptor>(L, 1, "Proxy:SetData");
    self.setData(bodyAt(L, LuaInterpreterDomain::of(L), 2));
    return 0;
}

int onRegister(lua_State* L)
{
    selfAs<ProxyAdapter::Adaptor>(L, 1, "Proxy:OnRegister").onRegister();
    return 0;
}

int onRemove(lua_State* L)
{
    selfAs<ProxyAdapter::Adaptor>(L, 1, "Proxy:OnRemove").onRemove();
    return 0;
}

} // namespace

ProxyAdapter::Adaptor::Adaptor(LuaInterpreterDomain& domain, const LuaType& type, int id)
    : LuaObject(domain, type, id), Mvc::Proxy(std::string())
{}

// The Mvc::Proxy part is constructed with an empty name, and the name given here is kept in
// m_baseName instead. Until this has run, the base name is empty.
void ProxyAdapter::Adaptor::setBase(std::string name, std::any data)
{
    m_baseName = std::move(name);
    setData(std::move(data));
}

const LuaMethod* ProxyAdapter::Adaptor::override(Operation operation, const char* name) const
{
    // When a script's GetProxyName calls the base one, getProxyName is entered a second time with
    // its mark set. Null here makes that inner call return m_baseName instead of starting the
    // override again.
    if (m_running[operation])
        return nullptr;
    LuaInterpreterDomain* d = domain();
    // Without a domain the object behaves as if it had no override, so the callers fall back to
    // the base step and raise nothing.
    return d ? static_cast<const LuaMethod*>(d->getMethod(luaType(), name, 0)) : nullptr;
}

const std::string& ProxyAdapter::Adaptor::getProxyName() const
{
    const LuaMethod* method = override(Name, "GetProxyName");
    if (method == nullptr)
        return m_baseName;
    RunningMark mark(m_running[Name]);
    const ScriptValue name = call(*method);
    if (name.asText() == nullptr)
        throw ScriptError(luaType().fullName() + ".GetProxyName returned no text");
    // Copied to a member because `name` dies with this call and a reference is returned. The next
    // call that runs the override overwrites it, so a caller that keeps the name needs its own
    // copy.
    m_name = *name.asText();
    return m_name;
}

void ProxyAdapter::Adaptor::onRegister()
{
    if (const LuaMethod* method = override(Register, "OnRegister")) {
        RunningMark mark(m_running[Register]);
        call(*method);
    }
}

void ProxyAdapter::Adaptor::onRemove()
{
    if (const LuaMethod* method = override(Remove, "OnRemove")) {
        RunningMark mark(m_running[Remove]);
        call(*method);
    }
}

std::shared_ptr<LuaObject> ProxyAdapter::createInstance(LuaInterpreterDomain& domain, const LuaType& type, int id) const
{
    return std::make_shared<Adaptor>(domain, type, id);
}

void ProxyAdapter::openBase(lua_State* L) const
{
    static const luaL_Reg base[] = {{"__init", guarded<baseInit>},
                                    {"GetProxyName", guarded<getProxyName>},
                                    {"GetData", guarded<getData>},
                                    {"SetData", guarded<setData>},
                                    {"OnRegister", guarded<onRegister>},
                                    {"OnRemove", guarded<onRemove>},
                                    {nullptr, nullptr}};
    // luaL_setfuncs writes into the table on top of the stack, so the caller must have pushed the
    // base table first.
    luaL_setfuncs(L, base, 0);
}

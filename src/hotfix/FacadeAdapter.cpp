#include "hotfix/FacadeAdapter.h"
#include "hotfix/detail/LuaNotification.h"

namespace {

using namespace HotfixDetail;

Mvc::Facade& shared(lua_State* L, const char* what)
{
    (void)selfAs<FacadeAdapter::Adaptor>(L, 1, what);
    return Mvc::Facade::getInstance();
}

template <class T>
std::shared_ptr<T> nativeOf(lua_State* L, int index, const char* what)
{
    std::shared_ptr<LuaObject> object = LuaInterpreterDomain::of(L).handOut(L, index);
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        throw ScriptError(std::string("invalid cast: ") + what + " needs a hot-fix object of that kind");
    return typed;
}

// The hot-fix object of a registered mediator or proxy; nil for a native one.
template <class T>
void pushHotfix(lua_State* L, const std::shared_ptr<T>& native)
{
    if (const auto* object = dynamic_cast<const LuaObject*>(native.get()))
        object->push(L);
    else
        lua_pushnil(L);
}

int registerMediator(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:RegisterMediator");
    lua_pushboolean(L, facade.registerMediator(nativeOf<Mvc::Mediator>(L, 2, "RegisterMediator")));
    return 1;
}

int removeMediator(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:RemoveMediator");
    const std::shared_ptr<Mvc::Mediator> removed = facade.removeMediator(checkText(L, 2, "RemoveMediator: name"));
    pushHotfix(L, removed);
    return 1;
}

int retrieveMediator(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:RetrieveMediator");
    const std::shared_ptr<Mvc::Mediator> found = facade.retrieveMediator(checkText(L, 2, "RetrieveMediator: name"));
    pushHotfix(L, found);
    return 1;
}

int hasMediator(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:HasMediator");
    lua_pushboolean(L, facade.hasMediator(checkText(L, 2, "HasMediator: name")));
    return 1;
}

int registerProxy(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:RegisterProxy");
    lua_pushboolean(L, facade.registerProxy(nativeOf<Mvc::Proxy>(L, 2, "RegisterProxy")));
    return 1;
}

int removeProxy(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:RemoveProxy");
    const std::shared_ptr<Mvc::Proxy> removed = facade.removeProxy(checkText(L, 2, "RemoveProxy: name"));
    pushHotfix(L, removed);
    return 1;
}

int retrieveProxy(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:RetrieveProxy");
    const std::shared_ptr<Mvc::Proxy> found = facade.retrieveProxy(checkText(L, 2, "RetrieveProxy: name"));
    pushHotfix(L, found);
    return 1;
}

int hasProxy(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:HasProxy");
    lua_pushboolean(L, facade.hasProxy(checkText(L, 2, "HasProxy: name")));
    return 1;
}

int sendNotification(lua_State* L)
{
    Mvc::Facade& facade = shared(L, "Facade:SendNotification");
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    facade.sendNotification(checkText(L, 2, "SendNotification: name"), bodyAt(L, domain, 3),
                            optionalText(L, 4, "SendNotification: type"));
    return 0;
}

} // namespace

std::shared_ptr<LuaObject> FacadeAdapter::createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                         int id) const
{
    return std::make_shared<Adaptor>(domain, type, id);
}

void FacadeAdapter::openBase(lua_State* L) const
{
    static const luaL_Reg base[] = {
        {"RegisterMediator", guarded<registerMediator>}, {"RemoveMediator", guarded<removeMediator>},
        {"RetrieveMediator", guarded<retrieveMediator>}, {"HasMediator", guarded<hasMediator>},
        {"RegisterProxy", guarded<registerProxy>},       {"RemoveProxy", guarded<removeProxy>},
        {"RetrieveProxy", guarded<retrieveProxy>},       {"HasProxy", guarded<hasProxy>},
        {"SendNotification", guarded<sendNotification>}, {nullptr, nullptr}};
    luaL_setfuncs(L, base, 0);
}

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

constexpr char kRegister[] = "Register";
constexpr char kRemove[] = "Remove";
constexpr char kRetrieve[] = "Retrieve";
constexpr char kHas[] = "Has";

// Mediators and proxies are bound alike: the hot-fix side registers its own
// objects and removes, retrieves and tests members by name. `Kind` names the
// member kind ("Mediator"); the four facade calls are that kind's.
template <class T, const char* Kind, bool (Mvc::Facade::*Add)(std::shared_ptr<T>),
          std::shared_ptr<T> (Mvc::Facade::*Remove)(std::string_view),
          std::shared_ptr<T> (Mvc::Facade::*Retrieve)(std::string_view) const,
          bool (Mvc::Facade::*Has)(std::string_view) const>
struct Members {
    // The names an error carries, made once a call: "Facade:RegisterMediator"
    // for a bad self, "RegisterMediator" for a bad member, "RemoveMediator:
    // name" for a bad name.
    struct Names {
        std::string self, call, name;
    };
    template <const char* Verb>
    static const Names& names()
    {
        static const Names made{std::string("Facade:") + Verb + Kind, std::string(Verb) + Kind,
                                std::string(Verb) + Kind + ": name"};
        return made;
    }

    static int add(lua_State* L)
    {
        const Names& n = names<kRegister>();
        Mvc::Facade& facade = shared(L, n.self.c_str());
        lua_pushboolean(L, (facade.*Add)(nativeOf<T>(L, 2, n.call.c_str())));
        return 1;
    }
    // Remove and Retrieve: the member of that name as its hot-fix object (nil
    // for none or a native one).
    template <const char* Verb, auto Call>
    static int byName(lua_State* L)
    {
        const Names& n = names<Verb>();
        Mvc::Facade& facade = shared(L, n.self.c_str());
        pushHotfix(L, (facade.*Call)(checkText(L, 2, n.name.c_str())));
        return 1;
    }
    static int remove(lua_State* L) { return byName<kRemove, Remove>(L); }
    static int retrieve(lua_State* L) { return byName<kRetrieve, Retrieve>(L); }
    static int has(lua_State* L)
    {
        const Names& n = names<kHas>();
        Mvc::Facade& facade = shared(L, n.self.c_str());
        lua_pushboolean(L, (facade.*Has)(checkText(L, 2, n.name.c_str())));
        return 1;
    }
};

constexpr char kMediator[] = "Mediator";
constexpr char kProxy[] = "Proxy";
using Mediators = Members<Mvc::Mediator, kMediator, &Mvc::Facade::registerMediator, &Mvc::Facade::removeMediator,
                          &Mvc::Facade::retrieveMediator, &Mvc::Facade::hasMediator>;
using Proxies = Members<Mvc::Proxy, kProxy, &Mvc::Facade::registerProxy, &Mvc::Facade::removeProxy,
                        &Mvc::Facade::retrieveProxy, &Mvc::Facade::hasProxy>;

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
        {"RegisterMediator", guarded<Mediators::add>},      {"RemoveMediator", guarded<Mediators::remove>},
        {"RetrieveMediator", guarded<Mediators::retrieve>}, {"HasMediator", guarded<Mediators::has>},
        {"RegisterProxy", guarded<Proxies::add>},           {"RemoveProxy", guarded<Proxies::remove>},
        {"RetrieveProxy", guarded<Proxies::retrieve>},      {"HasProxy", guarded<Proxies::has>},
        {"SendNotification", guarded<sendNotification>},    {nullptr, nullptr}};
    luaL_setfuncs(L, base, 0);
}

/*
 * Lets a Lua class act as a native mediator, with calls crossing in both directions. A native call
 * reaches one of the Adaptor's virtuals, which looks for a method of that name on the object's
 * class chain and runs it, or falls back to a native default. The functions in the base table go
 * the other way: Lua calls them and they enter the same virtuals. The per-operation flags in
 * m_running join the two paths, so an override that calls its base gets the default instead of
 * itself.
 */
#include "hotfix/MediatorAdapter.h"
#include "hotfix/detail/LuaNotification.h"
#include "hotfix/detail/RunningMark.h"

namespace {

using namespace HotfixDetail;

int baseInit(lua_State* L)
{
    auto& self = selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator.__init");
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    self.setBase(optionalText(L, 2, "Mediator.__init: name"), bodyAt(L, domain, 3));
    return 0;
}

int getMediatorName(lua_State* L)
{
    // Called from inside an override this yields the name given to __init; called from elsewhere
    // it runs the override.
    const std::string& name = selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:GetMediatorName").getMediatorName();
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

int getViewComponent(lua_State* L)
{
    auto& self = selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:GetViewComponent");
    pushAny(L, LuaInterpreterDomain::of(L), self.getViewComponent());
    return 1;
}

int listInterests(lua_State* L)
{
    const std::vector<std::string> names =
        selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:ListNotificationInterests").listNotificationInterests();
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushlstring(L, names[i].data(), names[i].size());
        // Lua sequences start at 1, so names[0] lands in slot 1; lua_rawseti also pops the text,
        // leaving the table on top for the next round.
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int handle(lua_State* L)
{
    auto& self = selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:HandleNotification");
    self.handleNotification(notificationAt(L, LuaInterpreterDomain::of(L), 2));
    return 0;
}

int onRegister(lua_State* L)
{
    selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:OnRegister").onRegister();
    return 0;
}

int onRemove(lua_State* L)
{
    selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:OnRemove").onRemove();
    return 0;
}

int sendNotification(lua_State* L)
{
    auto& self = selfAs<MediatorAdapter::Adaptor>(L, 1, "Mediator:SendNotification");
    self.sendNotification(checkText(L, 2, "SendNotification: name"), bodyAt(L, LuaInterpreterDomain::of(L), 3),
                          optionalText(L, 4, "SendNotification: type"));
    return 0;
}

} // namespace

// The name isn't known yet, because the companion exists before the class's __init runs; setBase
// supplies it later.
MediatorAdapter::Adaptor::Adaptor(LuaInterpreterDomain& domain, const LuaType& type, int id)
    : LuaObject(domain, type, id), Mvc::Mediator(std::string())
{}

void MediatorAdapter::Adaptor::setBase(std::string name, std::any view)
{
    m_baseName = std::move(name);
    setViewComponent(std::move(view));
}

// Null tells the caller to use its native default: the operation is already running on this
// object, the domain is gone, or the class chain has no such method. The flag covers one
// operation, so HandleNotification can still reach an overridden GetMediatorName.
const LuaMethod* MediatorAdapter::Adaptor::override(Operation operation, const char* name, int parameterCount) const
{
    if (m_running[operation])
        return nullptr;
    LuaInterpreterDomain* d = domain();
    return d ? static_cast<const LuaMethod*>(d->getMethod(luaType(), name, parameterCount)) : nullptr;
}

const std::string& MediatorAdapter::Adaptor::getMediatorName() const
{
    const LuaMethod* method = override(Name, "GetMediatorName", 0);
    if (method == nullptr)
        return m_baseName;
    RunningMark mark(m_running[Name]);
    const ScriptValue name = call(*method);
    if (name.asText() == nullptr)
        throw ScriptError(luaType().fullName() + ".GetMediatorName returned no text");
    // The result is returned by reference, so it needs a home that outlives the local ScriptValue.
    // The next call that runs the override overwrites it.
    m_name = *name.asText();
    return m_name;
}

std::vector<std::string> MediatorAdapter::Adaptor::listNotificationInterests() const
{
    const LuaMethod* method = override(Interests, "ListNotificationInterests", 0);
    if (method == nullptr)
        return {};
    RunningMark mark(m_running[Interests]);
    const ScriptValue list = call(*method);
    std::vector<std::string> names;
    // A result that is not a list counts as no interests, and items that are not text are skipped:
    // "A", true, "B" gives "A" and "B".
    if (const ScriptValue::List* items = list.asList())
        for (const ScriptValue& item : *items)
            if (const std::string* text = item.asText())
                names.push_back(*text);
    return names;
}

void MediatorAdapter::Adaptor::handleNotification(const Mvc::Notification& notification)
{
    const LuaMethod* method = override(Handle, "HandleNotification", 1);
    if (method == nullptr)
        return;
    RunningMark mark(m_running[Handle]);
    // Dereferencing is fine here, since override returns a method only while the domain exists.
    LuaInterpreterDomain& d = *domain();
    // callRaw lets pushNotification place the argument on the Lua stack itself, where call would
    // need a ScriptValue. No results are kept, hence the empty reader.
    d.callRaw(*method, this,
              [&](lua_State* L) {
                  pushNotification(L, d, notification);
                  return 1;
              },
              0, {});
}

void MediatorAdapter::Adaptor::onRegister()
{
    if (const LuaMethod* method = override(Register, "OnRegister", 0)) {
        RunningMark mark(m_running[Register]);
        call(*method);
    }
}

void MediatorAdapter::Adaptor::onRemove()
{
    if (const LuaMethod* method = override(Remove, "OnRemove", 0)) {
        RunningMark mark(m_running[Remove]);
        call(*method);
    }
}

std::shared_ptr<LuaObject> MediatorAdapter::createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                           int id) const
{
    return std::make_shared<Adaptor>(domain, type, id);
}

void MediatorAdapter::openBase(lua_State* L) const
{
    static const luaL_Reg base[] = {{"__init", guarded<baseInit>},
                                    {"GetMediatorName", guarded<getMediatorName>},
                                    {"GetViewComponent", guarded<getViewComponent>},
                                    {"ListNotificationInterests", guarded<listInterests>},
                                    {"HandleNotification", guarded<handle>},
                                    {"OnRegister", guarded<onRegister>},
                                    {"OnRemove", guarded<onRemove>},
                                    {"SendNotification", guarded<sendNotification>},
                                    {nullptr, nullptr}};
    // Fills the table on top of the stack and leaves it there; the null pair ends the list.
    luaL_setfuncs(L, base, 0);
}

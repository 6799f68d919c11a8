/*
 * Converts notifications and their bodies between native code and Lua stack values. Going out,
 * pushNotification builds a table and hands the body to pushAny, which tries the held type case by
 * case. Coming back, notificationAt reads the same three fields, using optionalText for the two
 * texts and bodyAt for the body, so both directions must agree on the field names.
 */
#include "hotfix/detail/LuaNotification.h"

#include <cstdint>
#include <string>

namespace HotfixDetail {

void pushAny(lua_State* L, LuaInterpreterDomain& domain, const std::any& value)
{
    // any_cast matches the exact held type with no conversion, so a body type without its own
    // branch, such as an unsigned, ends as nil.
    if (const auto* v = std::any_cast<ScriptValue>(&value))
        domain.pushValue(L, *v);
    else if (const auto* s = std::any_cast<std::string>(&value))
        lua_pushlstring(L, s->data(), s->size());
    else if (const auto* c = std::any_cast<const char*>(&value))
        lua_pushstring(L, *c);
    else if (const auto* b = std::any_cast<bool>(&value))
        lua_pushboolean(L, *b);
    else if (const auto* i = std::any_cast<int>(&value))
        lua_pushinteger(L, *i);
    else if (const auto* l = std::any_cast<std::int64_t>(&value))
        lua_pushinteger(L, static_cast<lua_Integer>(*l));
    else if (const auto* d = std::any_cast<double>(&value))
        lua_pushnumber(L, *d);
    else if (const auto* f = std::any_cast<float>(&value))
        lua_pushnumber(L, static_cast<lua_Number>(*f));
    else
        lua_pushnil(L);
}

void pushNotification(lua_State* L, LuaInterpreterDomain& domain, const Mvc::Notification& notification)
{
    lua_createtable(L, 0, 3);
    lua_pushlstring(L, notification.getName().data(), notification.getName().size());
    // lua_setfield pops the value it stores, which leaves the table on top for the next field.
    lua_setfield(L, -2, "Name");
    pushAny(L, domain, notification.getBody());
    lua_setfield(L, -2, "Body");
    lua_pushlstring(L, notification.getType().data(), notification.getType().size());
    lua_setfield(L, -2, "Type");
}

std::any bodyAt(lua_State* L, LuaInterpreterDomain& domain, int index)
{
    // An empty any matches no branch of pushAny, so nil survives a round trip as nil.
    if (lua_isnoneornil(L, index))
        return {};
    return domain.pullValue(L, index);
}

Mvc::Notification notificationAt(lua_State* L, LuaInterpreterDomain& domain, int index)
{
    if (!lua_istable(L, index))
        throw ScriptError("a notification table is expected, got " + std::string(luaL_typename(L, index)));
    // Each lua_getfield below pushes a value, so a relative index such as -1 would stop naming the
    // table after the first one.
    index = lua_absindex(L, index);
    lua_getfield(L, index, "Name");
    std::string name = optionalText(L, -1, "notification Name");
    lua_getfield(L, index, "Body");
    std::any body = bodyAt(L, domain, -1);
    lua_getfield(L, index, "Type");
    std::string type = optionalText(L, -1, "notification Type");
    lua_pop(L, 3);
    return Mvc::Notification(std::move(name), std::move(body), std::move(type));
}

std::string optionalText(lua_State* L, int index, const char* what)
{
    return lua_isnoneornil(L, index) ? std::string() : checkText(L, index, what);
}

} // namespace HotfixDetail

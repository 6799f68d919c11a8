#pragma once
// Notifications and their bodies between the notification framework and Lua.
// A notification reaches Lua as a table {Name = , Body = , Type = }; a body
// is a ScriptValue, a text, a number or a bool; other bodies arrive as nil.

#include "hotfix/detail/LuaCore.h"

#include "mvc/Notification.h"

#include <any>

class LuaInterpreterDomain;

namespace HotfixDetail {

void pushAny(lua_State* L, LuaInterpreterDomain& domain, const std::any& value);
void pushNotification(lua_State* L, LuaInterpreterDomain& domain, const Mvc::Notification& notification);
// The Lua value at `index` as a notification body (a ScriptValue; none for nil).
[[nodiscard]] std::any bodyAt(lua_State* L, LuaInterpreterDomain& domain, int index);
// The notification table at `index` rebuilt (for base calls from an override).
[[nodiscard]] Mvc::Notification notificationAt(lua_State* L, LuaInterpreterDomain& domain, int index);
// The text at `index`, or empty for nil.
[[nodiscard]] std::string optionalText(lua_State* L, int index, const char* what);

// The adaptor instance of type T bound to the hot-fix object at `index`;
// raises ScriptError when the value is none of them.
template <class T>
T& selfAs(lua_State* L, int index, const char* what);

} // namespace HotfixDetail

#include "hotfix/LuaInterpreterDomain.h"

template <class T>
T& HotfixDetail::selfAs(lua_State* L, int index, const char* what)
{
    auto* self = dynamic_cast<T*>(LuaObject::at(L, index));
    if (self == nullptr)
        throw ScriptError(std::string(what) + ": self is not an object of that kind (call it with ':')");
    return *self;
}

#pragma once
// Engine objects (scene objects, components) as Lua values: a userdata
// holding an Engine::Handle, which knows when its object has been deleted.
// Using a handle whose object is gone raises "null reference", never
// touches freed memory. Methods come from groups that bindings register, each
// for the objects it accepts (a scene object, a Text, ...), looked up in
// registration order.

#include "hotfix/detail/LuaCore.h"

#include "engine/Handle.h"
#include "engine/Object.h"

#include <string>

namespace HotfixDetail {

struct HandleBox {
    Engine::Handle<Engine::Object> handle;
};

// Pushes a handle of `object` (nil for null).
void pushHandle(lua_State* L, Engine::Object* object);
// True when the value at `index` is a handle (alive or not).
[[nodiscard]] bool isHandle(lua_State* L, int index);
// True when the value at `index` is a handle whose object is gone.
[[nodiscard]] bool isGoneHandle(lua_State* L, int index);
// The object of the handle at `index`: null when the value is no handle.
// Raises ScriptError "null reference" when its object is gone.
[[nodiscard]] Engine::Object* handleAt(lua_State* L, int index);

// The T of the handle at `index`; raises ScriptError for nil, a destroyed
// object ("null reference") or another kind of value ("invalid cast").
template <class T>
T& checkHandle(lua_State* L, int index, const char* what)
{
    if (lua_isnoneornil(L, index))
        throw ScriptError(std::string("null reference: ") + what + " is nil");
    Engine::Object* object = handleAt(L, index);
    auto* typed = dynamic_cast<T*>(object);
    if (typed == nullptr)
        throw ScriptError(std::string("invalid cast: ") + what + " is not of the expected kind");
    return *typed;
}

using Accepts = bool (*)(Engine::Object*);
// Adds a method group for the objects `accepts` takes (process-wide per state).
void addHandleMethods(lua_State* L, Accepts accepts, const luaL_Reg* methods);
// The same with the methods table on top of the stack (popped).
void addHandleMethodTable(lua_State* L, Accepts accepts);

template <class T>
bool accepts(Engine::Object* object)
{
    return dynamic_cast<T*>(object) != nullptr;
}

// Opens the handle metatable (the domain does this once).
void openHandles(lua_State* L);

} // namespace HotfixDetail

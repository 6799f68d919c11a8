/*
 * Converts 2D vectors between C++ and Lua tables and copies pointer events into tables, nesting a
 * vector table for each position and a handle for the pressed object.
 */
#include "hotfix/detail/LuaEngineValues.h"
#include "hotfix/detail/LuaHandles.h"

#include "engine/GameObject.h"

namespace HotfixDetail {

void pushVector2(lua_State* L, Engine::Vector2 value)
{
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, value.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, value.y);
    lua_setfield(L, -2, "y");
}

Engine::Vector2 checkVector2(lua_State* L, int index, const char* what)
{
    if (!lua_istable(L, index))
        throw ScriptError(std::string(what) + ": a 2D vector {x, y} is expected, got " + luaL_typename(L, index));
    // Made absolute because the pushes below would shift a relative index: LuaResult passes -1,
    // which would mean the x value after the first read.
    index = lua_absindex(L, index);
    Engine::Vector2 v;
    lua_getfield(L, index, "x");
    // Each coordinate falls back to its array slot on its own, so {5, y = 2} gives (5, 2).
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, index, 1);
    }
    v.x = static_cast<float>(checkNumber(L, -1, what));
    lua_getfield(L, index, "y");
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, index, 2);
    }
    v.y = static_cast<float>(checkNumber(L, -1, what));
    lua_pop(L, 2);
    return v;
}

void pushPointerEvent(lua_State* L, const Engine::PointerEventData& data)
{
    lua_createtable(L, 0, 7);
    lua_pushinteger(L, data.pointerId);
    lua_setfield(L, -2, "pointerId");
    pushVector2(L, data.position);
    lua_setfield(L, -2, "position");
    pushVector2(L, data.delta);
    lua_setfield(L, -2, "delta");
    pushVector2(L, data.pressPosition);
    lua_setfield(L, -2, "pressPosition");
    lua_pushboolean(L, data.dragging);
    lua_setfield(L, -2, "dragging");
    lua_pushboolean(L, data.eligibleForClick);
    lua_setfield(L, -2, "eligibleForClick");
    // When the handle yields null, pushHandle pushes nil, and the field is simply absent.
    pushHandle(L, data.pointerPress.get());
    lua_setfield(L, -2, "pointerPress");
}

} // namespace HotfixDetail

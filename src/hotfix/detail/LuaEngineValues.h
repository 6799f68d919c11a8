#pragma once
// Engine values as Lua values: 2D vectors as {x =, y =} tables, UI pointer
// events as tables of their fields.

#include "hotfix/detail/LuaCore.h"

#include "engine/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace HotfixDetail {

void pushVector2(lua_State* L, Engine::Vector2 value);
// {x, y} or {x =, y =}; raises ScriptError for anything else.
[[nodiscard]] Engine::Vector2 checkVector2(lua_State* L, int index, const char* what);
// pointerId, position, delta, pressPosition, dragging, eligibleForClick,
// pointerPress (the scene object, or nil).
void pushPointerEvent(lua_State* L, const Engine::PointerEventData& data);

} // namespace HotfixDetail

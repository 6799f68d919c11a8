#pragma once
// The Lua side of NativeClass: a class's global table and the metatable of
// its instances (full userdata holding a shared NativeObject).

#include "hotfix/NativeClass.h"
#include "hotfix/detail/LuaCore.h"

#include <memory>

namespace HotfixDetail {

// Makes the global table of `nativeClass` and its instances' metatable;
// the class must outlive the state.
void openNativeClass(lua_State* L, const NativeClass& nativeClass);
// Pushes an instance; raises ScriptError when its class is not open in this state.
void pushNative(lua_State* L, std::shared_ptr<NativeObject> object);
// The instance at `index`, or null when the value is none.
[[nodiscard]] std::shared_ptr<NativeObject> nativeAt(lua_State* L, int index);

} // namespace HotfixDetail

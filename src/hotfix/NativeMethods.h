#pragma once
// Methods of native components that layers above the hot-fix host (the
// shell's widgets) offer the hot-fix screens without including Lua: each
// group names the components it accepts and its methods, which take and
// return ScriptValues (a component's scene object stands for it: a method
// that wants a part takes its object). Groups are registered once per
// process, before the start scene opens the domain's bindings; a group
// registered later reaches domains opened afterwards only. Main thread only.

#include "hotfix/Fwd.h"

#include "services/update/ScriptValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct lua_State;

namespace Engine {
class GameObject;
class Object;
} // namespace Engine

namespace NativeMethods {

using Args = std::span<const ScriptValue>;
// Raise ScriptError (or std::invalid_argument) for bad arguments: the
// hot-fix caller gets it as an error.
using Method = std::function<ScriptValue(LuaInterpreterDomain& domain, Engine::Object& self, Args args)>;
using Accepts = bool (*)(Engine::Object*);

struct Entry {
    std::string name;
    Method call;
};

// Adds a group; a group of a `name` already added is ignored.
void Add(std::string name, Accepts accepts, std::vector<Entry> methods);
[[nodiscard]] std::vector<std::string> Groups();

// The argument at `index` as the named kinds, raising ScriptError naming `what`.
[[nodiscard]] std::int64_t IntAt(Args args, std::size_t index, const char* what);
[[nodiscard]] std::string TextAt(Args args, std::size_t index, const char* what);
// The scene object at `index`; none (nil) gives null, anything else raises.
[[nodiscard]] Engine::GameObject* ObjectAt(Args args, std::size_t index, const char* what);

// Opens every group into the domain of `L` (LuaBindings does this once).
void Open(lua_State* L);

} // namespace NativeMethods

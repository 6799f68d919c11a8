/*
 * Wraps a Lua function in a std::function that native code can call like any other callback.
 * makeDelegate captures the function and a weak link to the domain core. At call time the closure
 * checks that the domain is still there, pushes the function, lets one LuaArg specialization per
 * parameter push its value, runs DomainCore::pcall and reads the result through LuaResult. Types
 * are matched at compile time, so a new signature may need a new specialization here.
 */
#pragma once
// Native delegates (std::function) that call a hot-fix function. The
// function is held by a LuaRef; each call checks it: an empty one raises
// ScriptError "null reference", a value that is no function "invalid cast".
// Arguments are pushed by LuaArg<T>, the result read by LuaResult<R>.
// Main thread.

#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/detail/LuaCore.h"
#include "hotfix/detail/LuaEngineValues.h"
#include "hotfix/detail/LuaHandles.h"

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/skeleton/AnimationState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace HotfixDetail {

// Declared but not defined, so a delegate with an unsupported parameter type fails to compile.
// Each push must leave exactly one value on the stack, because makeDelegate passes the parameter
// count to pcall as the argument count.
template <class T>
struct LuaArg;

template <>
struct LuaArg<bool> {
    static void push(LuaInterpreterDomain&, lua_State* L, bool v) { lua_pushboolean(L, v); }
};
template <>
struct LuaArg<int> {
    static void push(LuaInterpreterDomain&, lua_State* L, int v) { lua_pushinteger(L, v); }
};
template <>
struct LuaArg<float> {
    // The float is widened, not rounded to the nearest decimal: a native 0.1f compares unequal to
    // 0.1 in the script.
    static void push(LuaInterpreterDomain&, lua_State* L, float v) { lua_pushnumber(L, v); }
};
template <>
struct LuaArg<std::string> {
    static void push(LuaInterpreterDomain&, lua_State* L, const std::string& v)
    {
        // The length is passed explicitly, so zero bytes inside the text survive.
        lua_pushlstring(L, v.data(), v.size());
    }
};
// A byte stream arrives as a Lua string of those bytes.
template <>
struct LuaArg<std::span<const std::uint8_t>> {
    static void push(LuaInterpreterDomain&, lua_State* L, std::span<const std::uint8_t> v)
    {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
};
template <>
struct LuaArg<std::vector<std::uint8_t>> {
    static void push(LuaInterpreterDomain&, lua_State* L, const std::vector<std::uint8_t>& v)
    {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
};
template <>
struct LuaArg<Engine::Vector2> {
    static void push(LuaInterpreterDomain&, lua_State* L, Engine::Vector2 v) { pushVector2(L, v); }
};
template <>
struct LuaArg<Engine::PointerEventData> {
    static void push(LuaInterpreterDomain&, lua_State* L, const Engine::PointerEventData& v) { pushPointerEvent(L, v); }
};
template <>
struct LuaArg<Engine::TrackEntry> {
    static void push(LuaInterpreterDomain&, lua_State* L, const Engine::TrackEntry& v)
    {
        // A snapshot of the entry: assigning to the table's fields does not change the track.
        lua_createtable(L, 0, 3);
        lua_pushinteger(L, v.trackIndex);
        lua_setfield(L, -2, "trackIndex");
        lua_pushstring(L, v.animationName().c_str());
        lua_setfield(L, -2, "animation");
        lua_pushboolean(L, v.loop);
        lua_setfield(L, -2, "loop");
    }
};
template <>
struct LuaArg<Engine::SkeletonEvent> {
    static void push(LuaInterpreterDomain&, lua_State* L, const Engine::SkeletonEvent& v)
    {
        lua_createtable(L, 0, 3);
        lua_pushlstring(L, v.name.data(), v.name.size());
        lua_setfield(L, -2, "name");
        lua_pushinteger(L, v.intValue);
        lua_setfield(L, -2, "intValue");
        lua_pushnumber(L, v.time);
        lua_setfield(L, -2, "time");
    }
};
template <>
struct LuaArg<Engine::Scene> {
    static void push(LuaInterpreterDomain&, lua_State* L, const Engine::Scene& v)
    {
        lua_createtable(L, 0, 1);
        lua_pushstring(L, v.name().c_str());
        lua_setfield(L, -2, "name");
    }
};
// Single 0, Additive 1.
template <>
struct LuaArg<Engine::LoadSceneMode> {
    static void push(LuaInterpreterDomain&, lua_State* L, Engine::LoadSceneMode v)
    {
        lua_pushinteger(L, v == Engine::LoadSceneMode::Additive ? 1 : 0);
    }
};
template <>
struct LuaArg<Engine::AsyncOperation> {
    static void push(LuaInterpreterDomain&, lua_State* L, const Engine::AsyncOperation& v)
    {
        // The three values are read once, at the push. A script that keeps the table does not see
        // later progress in it.
        lua_createtable(L, 0, 3);
        lua_pushboolean(L, v.isDone());
        lua_setfield(L, -2, "isDone");
        lua_pushboolean(L, v.succeeded());
        lua_setfield(L, -2, "succeeded");
        lua_pushnumber(L, v.progress());
        lua_setfield(L, -2, "progress");
    }
};
template <>
struct LuaArg<ScriptValue> {
    static void push(LuaInterpreterDomain& d, lua_State* L, const ScriptValue& v) { d.pushValue(L, v); }
};
template <>
struct LuaArg<Engine::Object*> {
    static void push(LuaInterpreterDomain&, lua_State* L, Engine::Object* v) { pushHandle(L, v); }
};
// Template matching does not convert pointers to a base class, so GameObject* needs its own
// specialization beside Object*. A null pointer arrives as nil.
template <>
struct LuaArg<Engine::GameObject*> {
    static void push(LuaInterpreterDomain&, lua_State* L, Engine::GameObject* v) { pushHandle(L, v); }
};

// Also only declared: a result type without a specialization does not compile. void needs none, as
// makeDelegate skips the pull for it. Each pull reads index -1, where pcall has left the one
// requested result.
template <class R>
struct LuaResult;
template <>
struct LuaResult<int> {
    static int pull(lua_State* L) { return static_cast<int>(checkInteger(L, -1, "the delegate's result")); }
};
template <>
struct LuaResult<float> {
    static float pull(lua_State* L) { return static_cast<float>(checkNumber(L, -1, "the delegate's result")); }
};
template <>
struct LuaResult<std::string> {
    // Returns an owning string, since the Lua value is dropped from the stack before the native
    // caller sees the result.
    static std::string pull(lua_State* L) { return checkText(L, -1, "the delegate's result"); }
};
template <>
struct LuaResult<Engine::Vector2> {
    static Engine::Vector2 pull(lua_State* L) { return checkVector2(L, -1, "the delegate's result"); }
};

// Strips references and top-level const, so a `const std::string&` parameter finds
// LuaArg<std::string>.
template <class T>
using LuaArgFor = LuaArg<std::remove_cvref_t<T>>;

// A std::function<R(A...)> calling the hot-fix function `function`.
template <class R, class... A>
std::function<R(A...)> makeDelegate(LuaInterpreterDomain& domain, LuaRef function, std::string nativeType)
{
    // Shared, so copies of the std::function use the same LuaRef instead of each needing its own.
    auto held = std::make_shared<LuaRef>(std::move(function));
    // Weak, so a delegate still registered somewhere does not keep the domain core alive.
    std::weak_ptr<DomainCore> weak = domain.core();
    return [held, weak, nativeType](A... args) -> R {
        // The strong pointer lasts for the whole call, so the core outlives the script it runs
        // even if its other owners let go meanwhile.
        const std::shared_ptr<DomainCore> core = weak.lock();
        if (!core || core->closing)
            throw ScriptError("the interpreter domain of the " + nativeType + " delegate is gone");
        // Has to come before the first use of the Lua stack, which the StackGuard below already
        // reads.
        core->requireMainThread();
        lua_State* L = core->L;
        auto& d = *static_cast<LuaInterpreterDomain*>(core->owner);
        // Declared after `core`, so it is destroyed first and resets the stack while the state is
        // still held. It also cleans up after each throw below and after the result has been read.
        StackGuard guard(L);
        if (held->empty())
            throw ScriptError("null reference: the hot-fix delegate given as " + nativeType + " is nil");
        held->push(L);
        if (!lua_isfunction(L, -1))
            throw ScriptError("invalid cast: the hot-fix value given as " + nativeType + " is a " +
                              luaL_typename(L, -1) + ", not a function");
        (LuaArgFor<A>::push(d, L, args), ...);
        // For int(int, float) called with 3 and 0.5 the stack above the guard's mark is function,
        // 3, 0.5. This runs pcall(2, 1), which replaces all three with one result. A void
        // signature asks for 0 results, so whatever the function returns is discarded.
        d.pcall(static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
        if constexpr (!std::is_void_v<R>)
            return LuaResult<R>::pull(L);
    };
}

} // namespace HotfixDetail

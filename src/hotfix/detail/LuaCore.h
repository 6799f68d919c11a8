#pragma once
// The sandboxed Lua state of one interpreter domain and the rules every call
// into it follows. Only src/hotfix includes this (and Lua).
//
// The sandbox: the base, table, string, math, utf8 and coroutine libraries,
// and of os only clock and time. There is no io, debug or package library,
// no load, loadfile, dofile, collectgarbage or string.dump; chunks are only
// ever loaded as text, so byte code never runs. Every allocation goes
// through a capped allocator, and an instruction-count hook ends a call from
// native code that runs past its budget. Once a call is over budget the
// sandbox's pcall, xpcall and coroutine.resume pass the error on instead of
// catching it, so a script cannot swallow its own abort.

#include "services/update/InterpreterDomain.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace HotfixDetail {

struct Budget {
    std::size_t memoryLimit = 0; // bytes the state may hold
    std::size_t memoryUsed = 0;
    std::uint64_t instructionLimit = 0; // per call from native code
    std::uint64_t instructions = 0;
    int depth = 0;         // native-to-Lua calls in progress
    bool aborting = false; // over budget: errors are no longer catchable by scripts
};

class DomainCore {
public:
    DomainCore(std::size_t memoryLimit, std::uint64_t instructionLimit);
    ~DomainCore();
    DomainCore(const DomainCore&) = delete;
    DomainCore& operator=(const DomainCore&) = delete;

    [[nodiscard]] static DomainCore& of(lua_State* L) noexcept;

    // Calls the function below the `nargs` arguments on top, with a traceback,
    // under the budget; leaves `nresults` results. Raises ScriptError (the
    // stack back where it was before the function was pushed).
    void pcall(int nargs, int nresults);
    // Resumes `co` with `nargs` arguments on its stack under the budget.
    // True when it yielded (its values on its stack, *nres of them), false
    // when it returned. Raises ScriptError when it failed.
    bool resume(lua_State* co, int nargs, int* nres);

    // Raises ScriptError off the main thread: check before touching the stack.
    void requireMainThread() const;

    // Any thread: frees a registry slot (now on the main thread, else later).
    void release(int ref) noexcept;

    lua_State* L = nullptr;
    void* owner = nullptr; // the LuaInterpreterDomain
    Budget budget;
    std::thread::id mainThread = std::this_thread::get_id();
    bool closing = false;

private:
    void enter();
    void leave() noexcept;
    void drainReleases();

    std::mutex m_lock; // guards m_released
    std::vector<int> m_released;
};

// Restores the stack's height when it goes (lua_settop never raises).
class StackGuard {
public:
    explicit StackGuard(lua_State* L) noexcept : m_L(L), m_top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(m_L, m_top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* m_L;
    int m_top;
};

// Throwing argument checks for bindings (see luaGuard).
[[nodiscard]] std::string checkText(lua_State* L, int index, const char* what);
[[nodiscard]] double checkNumber(lua_State* L, int index, const char* what);
[[nodiscard]] lua_Integer checkInteger(lua_State* L, int index, const char* what);

// Runs `f` (which returns the number of results) and turns a C++ exception
// into a Lua error. Lua's errors are long jumps: nothing with a destructor
// may be alive where one is raised, so bindings throw and only this raises.
template <class F>
int luaGuard(lua_State* L, F&& f)
{
    try {
        return f();
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushstring(L, "native code raised an unknown error");
    }
    return lua_error(L);
}

template <int (*F)(lua_State*)>
int guarded(lua_State* L)
{
    return luaGuard(L, [L] { return F(L); });
}

// The text of the value at `index` for messages (no metamethods run).
[[nodiscard]] std::string describe(lua_State* L, int index);

} // namespace HotfixDetail

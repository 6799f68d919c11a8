#include "hotfix/detail/LuaCore.h"
#include "hotfix/LuaRef.h"

#include "services/util/EngineTools.h"

#include <cstdlib>
#include <string_view>

namespace HotfixDetail {

namespace {

constexpr int kHookEvery = 1000; // instructions between two budget checks

void* cappedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) noexcept
{
    auto* budget = static_cast<Budget*>(ud);
    const std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        budget->memoryUsed -= old;
        return nullptr;
    }
    // Only growth is refused (Lua relies on shrinking and freeing to succeed),
    // and only while a script runs: native code pushing its values outside a
    // call has no protected frame to fail into.
    if (budget->depth > 0 && nsize > old && budget->memoryUsed + (nsize - old) > budget->memoryLimit) {
        budget->aborting = true;
        return nullptr;
    }
    void* block = std::realloc(ptr, nsize);
    if (block)
        budget->memoryUsed = budget->memoryUsed - old + nsize;
    return block;
}

void countHook(lua_State* L, lua_Debug*)
{
    Budget& budget = DomainCore::of(L).budget;
    budget.instructions += kHookEvery;
    if (budget.instructions > budget.instructionLimit) {
        budget.aborting = true;
        luaL_error(L, "script stopped: it ran past its limit of %I instructions",
                   static_cast<lua_Integer>(budget.instructionLimit));
    }
}

int traceback(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

// After a protected call inside the script: an abort is passed on.
int finishProtected(lua_State* L, int status, lua_KContext extra)
{
    if (DomainCore::of(L).budget.aborting)
        return lua_error(L);
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        return 2;
    }
    return lua_gettop(L) - static_cast<int>(extra);
}

int safePcall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, finishProtected);
    return finishProtected(L, status, 0);
}

int safeXpcall(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_rotate(L, 3, 2);
    const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 2, 2, finishProtected);
    return finishProtected(L, status, 2);
}

// coroutine.resume catches the coroutine's errors; an abort is passed on.
int safeResume(lua_State* L)
{
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    if (DomainCore::of(L).budget.aborting && lua_toboolean(L, 1) == 0)
        return lua_error(L); // the message is on top
    return lua_gettop(L);
}

int scriptPrint(lua_State* L)
{
    const int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            luaL_addchar(&b, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    EngineTools::Log(lua_tostring(L, -1));
    return 0;
}

void removeField(lua_State* L, const char* table, const char* field)
{
    lua_getglobal(L, table);
    lua_pushnil(L);
    lua_setfield(L, -2, field);
    lua_pop(L, 1);
}

void openSandbox(lua_State* L)
{
    static const luaL_Reg libs[] = {{LUA_GNAME, luaopen_base},        {LUA_TABLIBNAME, luaopen_table},
                                    {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
                                    {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_COLIBNAME, luaopen_coroutine},
                                    {LUA_OSLIBNAME, luaopen_os},      {nullptr, nullptr}};
    for (const luaL_Reg* lib = libs; lib->func; ++lib) {
        luaL_requiref(L, lib->name, lib->func, 1);
        lua_pop(L, 1);
    }
    for (const char* name : {"dofile", "loadfile", "load", "loadstring", "collectgarbage", "require"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    removeField(L, LUA_STRLIBNAME, "dump");
    // Of os only the clocks stay.
    lua_newtable(L);
    lua_getglobal(L, LUA_OSLIBNAME);
    for (const char* name : {"clock", "time"}) {
        lua_getfield(L, -1, name);
        lua_setfield(L, -3, name);
    }
    lua_pop(L, 1);
    lua_setglobal(L, LUA_OSLIBNAME);
    // The os table held by the loaded-library list goes too.
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushnil(L);
    lua_setfield(L, -2, LUA_OSLIBNAME);
    lua_pop(L, 1);

    lua_pushcfunction(L, safePcall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, safeXpcall);
    lua_setglobal(L, "xpcall");
    lua_pushcfunction(L, scriptPrint);
    lua_setglobal(L, "print");
    lua_getglobal(L, LUA_COLIBNAME);
    lua_getfield(L, -1, "resume");
    lua_pushcclosure(L, safeResume, 1);
    lua_setfield(L, -2, "resume");
    lua_pop(L, 1);
}

} // namespace

DomainCore::DomainCore(std::size_t memoryLimit, std::uint64_t instructionLimit)
{
    budget.memoryLimit = memoryLimit;
    budget.instructionLimit = instructionLimit;
    L = lua_newstate(cappedAlloc, &budget);
    if (L == nullptr)
        throw ScriptError("the interpreter could not create its state");
    *static_cast<DomainCore**>(lua_getextraspace(L)) = this;
    lua_atpanic(L, [](lua_State* state) -> int {
        EngineTools::LogError(std::string("interpreter panic: ") + describe(state, -1));
        std::abort();
    });
    // The sandbox is set up before the hook and with room to spare.
    openSandbox(L);
    lua_sethook(L, countHook, LUA_MASKCOUNT, kHookEvery);
}

DomainCore::~DomainCore()
{
    closing = true;
    lua_close(L);
}

DomainCore& DomainCore::of(lua_State* L) noexcept { return **static_cast<DomainCore**>(lua_getextraspace(L)); }

void DomainCore::requireMainThread() const
{
    if (std::this_thread::get_id() != mainThread)
        throw ScriptError("the interpreter is called from a thread other than the main thread");
}

void DomainCore::enter()
{
    if (budget.depth == 0) {
        budget.instructions = 0;
        budget.aborting = false;
        drainReleases();
    }
    ++budget.depth;
}

void DomainCore::leave() noexcept
{
    --budget.depth;
    if (budget.depth == 0 && budget.aborting) {
        // The state is usable again once the aborted call has unwound.
        budget.aborting = false;
        lua_gc(L, LUA_GCCOLLECT);
    }
}

void DomainCore::pcall(int nargs, int nresults)
{
    enter();
    const int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, traceback);
    lua_insert(L, base);
    const int status = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (status != LUA_OK) {
        std::string message = status == LUA_ERRMEM
            ? "script stopped: it ran out of its memory limit of " + std::to_string(budget.memoryLimit) + " bytes"
            : describe(L, -1);
        lua_pop(L, 1);
        leave();
        throw ScriptError(message);
    }
    leave();
}

bool DomainCore::resume(lua_State* co, int nargs, int* nres)
{
    enter();
    const int status = lua_resume(co, L, nargs, nres);
    if (status == LUA_OK || status == LUA_YIELD) {
        leave();
        return status == LUA_YIELD;
    }
    std::string message =
        status == LUA_ERRMEM ? std::string("script stopped: it ran out of its memory limit") : describe(co, -1);
    luaL_traceback(L, co, message.c_str(), 0);
    message = lua_tostring(L, -1);
    lua_pop(L, 1);
    lua_settop(co, 0);
    leave();
    throw ScriptError(message);
}

void DomainCore::release(int ref) noexcept
{
    if (ref < 0 || closing)
        return;
    if (std::this_thread::get_id() == mainThread && budget.depth == 0) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_released.push_back(ref);
}

void DomainCore::drainReleases()
{
    std::vector<int> released;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        released.swap(m_released);
    }
    for (int ref : released)
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

std::string describe(lua_State* L, int index)
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING: {
        std::size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        return std::string(s, n);
    }
    case LUA_TNUMBER:
        return lua_isinteger(L, index) ? std::to_string(lua_tointeger(L, index))
                                       : std::to_string(lua_tonumber(L, index));
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNIL:
        return "nil";
    default:
        return std::string("(a ") + luaL_typename(L, index) + " value)";
    }
}

std::string checkText(lua_State* L, int index, const char* what)
{
    if (lua_type(L, index) != LUA_TSTRING)
        throw ScriptError(std::string(what) + ": a text is expected, got " + luaL_typename(L, index));
    return describe(L, index);
}

double checkNumber(lua_State* L, int index, const char* what)
{
    if (lua_type(L, index) != LUA_TNUMBER)
        throw ScriptError(std::string(what) + ": a number is expected, got " + luaL_typename(L, index));
    return lua_tonumber(L, index);
}

lua_Integer checkInteger(lua_State* L, int index, const char* what)
{
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(L, index, &isInteger);
    if (!isInteger)
        throw ScriptError(std::string(what) + ": a whole number is expected, got " + describe(L, index));
    return value;
}

} // namespace HotfixDetail

// --- LuaRef ---------------------------------------------------------------------

LuaRef::~LuaRef() { reset(); }

LuaRef::LuaRef(LuaRef&& other) noexcept : m_core(std::move(other.m_core)), m_ref(other.m_ref)
{
    other.m_ref = LUA_NOREF;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept
{
    if (this != &other) {
        reset();
        m_core = std::move(other.m_core);
        m_ref = other.m_ref;
        other.m_ref = LUA_NOREF;
    }
    return *this;
}

LuaRef LuaRef::pop(const std::shared_ptr<HotfixDetail::DomainCore>& core, lua_State* L)
{
    LuaRef ref;
    ref.m_ref = luaL_ref(L, LUA_REGISTRYINDEX); // nil gives LUA_REFNIL, which is < 0
    if (ref.m_ref >= 0)
        ref.m_core = core;
    return ref;
}

bool LuaRef::domainAlive() const noexcept
{
    const std::shared_ptr<HotfixDetail::DomainCore> core = m_core.lock();
    return core && !core->closing;
}

void LuaRef::push(lua_State* L) const
{
    if (m_ref < 0 || !domainAlive())
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
}

void LuaRef::reset() noexcept
{
    if (m_ref >= 0)
        if (const std::shared_ptr<HotfixDetail::DomainCore> core = m_core.lock())
            core->release(m_ref);
    m_ref = LUA_NOREF;
    m_core.reset();
}

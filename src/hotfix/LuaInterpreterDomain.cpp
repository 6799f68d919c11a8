/*
 * Hosts the hot-fix assembly in a Lua state and lets native code and scripts use each other's
 * objects. Loading parses the assembly into modules, compiles them against a shared environment
 * and runs them through a private require; their hotfix.class calls fill the type map. An object
 * is a pair, a Lua table and a native LuaObject companion, joined by an id and two weak registry
 * tables. Native calls go from getMethod through callRaw to a protected call, while pushValue and
 * pullValue carry arguments and results across. An adaptor has to be registered before an object
 * of a class built on its key can be made.
 */
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/CrossBindingAdaptor.h"
#include "hotfix/HotFixAssembly.h"
#include "hotfix/ScriptEnumerator.h"
#include "hotfix/detail/LuaCore.h"
#include "hotfix/detail/LuaHandles.h"
#include "hotfix/detail/LuaNativeClasses.h"
#include "hotfix/detail/LuaValueObject.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "services/update/VersionHelper.h"
#include "services/util/EngineTools.h"

#include <array>
#include <cstring>
#include <new>

using HotfixDetail::DomainCore;
using HotfixDetail::luaGuard;
using HotfixDetail::StackGuard;

namespace {

// Registry keys (their addresses).
char kRecordsKey; // weak-keyed: hot-fix object -> record
// An entry here does not keep its object alive: once the table is collected, its id reads back as
// nil.
char kObjectsKey; // weak-valued: object id -> hot-fix object
char kClassesKey; // class table -> LuaType (light userdata)
char kRootsKey;   // adaptor key -> root table
char kModulesKey; // module name -> compiled chunk
// A nil entry means the module has not run yet, which is why luaRequire stores true for a module
// that returns nothing.
char kLoadedKey;  // module name -> its result (kLoading while it runs)
char kEnvKey;     // the assembly's environment
char kLoading;

constexpr const char* kRecordMeta = "hotfix.Record";
constexpr const char* kWaitMeta = "hotfix.WaitForSeconds";
constexpr int kMaxValueDepth = 16;

// The adaptor keys a class may name as its base.
constexpr std::array<std::string_view, 8> kAdaptorKeys = {"Facade",     "Mediator",    "Proxy",        "SceneScript",
                                                          "Enumerator", "WireMessage", "EventTrigger", "Equatable"};

// Lives inside a Lua userdata, so the collector decides when it ends: while the object's table is
// reachable, the record holds a share in the companion, and recordGc gives it up. LuaObject refers
// back by id and not by a Lua reference, so the pair does not keep itself alive.
struct ObjectRecord {
    std::shared_ptr<LuaObject> core;
    // Empty from newObject until bindComponent fills it in.
    Engine::Handle<Engine::Component> component;
};

// The value that the registry table under `key` holds for the table at
// `index` (weak-keyed tables: object records, classes), left on the stack
// with the registry table under it; false, with nothing pushed, for a value
// that is no table.
bool pushRegistryEntry(lua_State* L, int index, const void* key)
{
    if (lua_type(L, index) != LUA_TTABLE)
        return false;
    // The pushes below would shift a relative index: -1 would then name the registry table and not
    // the caller's value.
    index = lua_absindex(L, index);
    lua_rawgetp(L, LUA_REGISTRYINDEX, key);
    lua_pushvalue(L, index);
    // A raw read skips metamethods, so neither an __index nor script code can answer in place of
    // the registry.
    lua_rawget(L, -2);
    return true;
}

// Finds the record of a hot-fix object, or null for any other value. A table without a record
// yields nil from the registry, which fails the userdata test just as a value of the wrong kind
// does.
ObjectRecord* recordOf(lua_State* L, int index)
{
    if (!pushRegistryEntry(L, index, &kRecordsKey))
        return nullptr;
    auto* record = static_cast<ObjectRecord*>(luaL_testudata(L, -1, kRecordMeta));
    // The pointer outlives the pop because the records table still holds the userdata, but only as
    // long as the object's own table is alive. Callers must keep that table reachable while they
    // use the record.
    lua_pop(L, 2);
    return record;
}

// Leaves the new table on the stack. Mode "k" drops an entry when its key is collected, mode "v"
// when its value is.
void newWeakTable(lua_State* L, const char* mode)
{
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushstring(L, mode);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
}

// Whether the function at `index` takes `n` parameters, and whether it is an instance method.
bool matches(lua_State* L, int index, int n, bool& instance)
{
    // A C function has no named parameters to inspect, so natives stored in a class are not
    // matched.
    if (lua_type(L, index) != LUA_TFUNCTION || lua_iscfunction(L, index))
        return false;
    lua_Debug ar;
    lua_pushvalue(L, index);
    // The ">" option takes the function from the stack, so it is pushed again for the parameter
    // name below.
    lua_getinfo(L, ">u", &ar);
    if (ar.isvararg)
        return false;
    lua_pushvalue(L, index);
    const char* first = lua_getlocal(L, nullptr, 1);
    lua_pop(L, 1);
    // The name decides, not the colon syntax: function C.Foo(self, a) counts as an instance method
    // too. The string belongs to the function still at index, so it stays valid after the pop.
    instance = first != nullptr && std::strcmp(first, "self") == 0;
    // The receiver is not counted. For n = 2, function C:Foo(a, b) matches with nparams 3 and an
    // instance, and function C.Foo(a, b) matches with nparams 2 and none.
    return (instance ? ar.nparams - 1 : ar.nparams) == n;
}

// A table with keys 1..n only: it crosses to native code as a list; any
// other table stays a Lua value (its fields would not survive a list).
bool isSequence(lua_State* L, int index)
{
    // An empty table has length 0 and no key to object to, so it counts as a sequence. In {1, 2,
    // [10] = 3} the length is 2, and key 10 makes the answer false.
    const lua_Unsigned n = lua_rawlen(L, index);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // Drops the value and keeps the key, which lua_next needs for its next step.
        lua_pop(L, 1);
        const bool integerKey = lua_type(L, -1) == LUA_TNUMBER && lua_isinteger(L, -1);
        const lua_Integer key = integerKey ? lua_tointeger(L, -1) : 0;
        if (!integerKey || key < 1 || static_cast<lua_Unsigned>(key) > n) {
            // Leaving the loop early leaves the key behind; popping it keeps the stack level for
            // the caller.
            lua_pop(L, 1);
            return false;
        }
    }
    return true;
}

int luaLog(lua_State* L)
{
    // luaL_tolstring honours __tostring, so a hot-fix object is logged through its own ToString.
    // The text stays on the stack, which keeps the pointer valid for the call.
    EngineTools::Log(luaL_tolstring(L, 1, nullptr));
    return 0;
}

int luaLogError(lua_State* L)
{
    return luaGuard(L, [L] {
        EngineTools::LogError(luaL_tolstring(L, 1, nullptr));
        return 0;
    });
}

} // namespace

// --- LuaType -----------------------------------------------------------------------

bool LuaType::derivesFrom(const LuaType& other) const noexcept
{
    // Compares addresses and starts at this type, so a type derives from itself.
    for (const LuaType* t = this; t; t = t->m_parent)
        if (t == &other)
            return true;
    return false;
}

// --- LuaObject ---------------------------------------------------------------------

LuaObject::LuaObject(LuaInterpreterDomain& domain, const LuaType& type, int id)
    : m_domain(&domain), m_core(domain.core()), m_type(&type), m_id(id)
{}

LuaObject::~LuaObject() = default;

// The raw domain pointer is used only after two checks. An expired core means the domain has gone;
// the closing flag covers the time in which its destructor runs while the core still exists.
LuaInterpreterDomain* LuaObject::domain() const noexcept
{
    const std::shared_ptr<DomainCore> core = m_core.lock();
    return core && !core->closing ? m_domain : nullptr;
}

// Pushes exactly one value in either case, so callers can count on the slot. It is nil when the
// domain is gone or the table for this id has been collected.
void LuaObject::push(lua_State* L) const
{
    if (LuaInterpreterDomain* d = domain())
        d->pushObjectById(L, m_id);
    else
        lua_pushnil(L);
}

// Prefers a script method ToString without parameters, found along the class chain. The full type
// name stands in when the domain is gone, no such method exists or its result is not text. Errors
// raised by the script method pass through to the caller.
std::string LuaObject::toString() const
{
    LuaInterpreterDomain* d = domain();
    if (d == nullptr)
        return m_type->fullName();
    const InterpreterMethod* method = d->getMethod(*m_type, "ToString", 0);
    if (method == nullptr)
        return m_type->fullName();
    const ScriptValue text = call(static_cast<const LuaMethod&>(*method));
    return text.asText() ? *text.asText() : m_type->fullName();
}

// Resolves a method once per slot and remembers the answer, including a miss, so repeated calls
// skip the search. The second name is tried only when the first finds nothing. With the domain
// gone the slot stays unmarked and null is returned.
const LuaMethod* LuaObject::lookup(CachedMethod& slot, std::string_view name, int parameterCount,
                                   std::string_view secondName) const
{
    if (!slot.looked) {
        LuaInterpreterDomain* d = domain();
        if (d == nullptr)
            return nullptr;
        const InterpreterMethod* found = d->getMethod(*m_type, name, parameterCount);
        if (found == nullptr && !secondName.empty())
            found = d->getMethod(*m_type, secondName, parameterCount);
        // The cast holds because getMethod hands out nothing but LuaMethod objects.
        slot.method = static_cast<const LuaMethod*>(found);
        slot.looked = true;
    }
    return slot.method;
}

// Calls the method with this object as the first argument and one result. A function that returns
// nothing gives a none value, and further results are dropped.
ScriptValue LuaObject::call(const LuaMethod& method, std::span<const ScriptValue> args) const
{
    LuaInterpreterDomain* d = domain();
    if (d == nullptr)
        throw ScriptError("the interpreter domain of " + m_type->fullName() + " is gone");
    ScriptValue result;
    d->callRaw(
        method, this,
        [&](lua_State* L) {
            for (const ScriptValue& arg : args)
                d->pushValue(L, arg);
            return static_cast<int>(args.size());
        },
        1, [&](lua_State* L) { result = d->pullValue(L, -1); });
    return result;
}

// Gives a borrowed pointer, owned by the record; use handOut for one that may outlive the Lua
// table.
LuaObject* LuaObject::at(lua_State* L, int index)
{
    ObjectRecord* record = recordOf(L, index);
    return record ? record->core.get() : nullptr;
}

// --- CrossBindingAdaptor defaults --------------------------------------------------------

std::shared_ptr<LuaObject> CrossBindingAdaptor::createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                               int id) const
{
    // An override has to pass the same id on, since push finds the Lua table by it.
    return std::make_shared<LuaObject>(domain, type, id);
}

void CrossBindingAdaptor::openBase(lua_State*) const {}

Engine::Component* CrossBindingAdaptor::attach(Engine::GameObject&, const std::shared_ptr<LuaObject>&) const
{
    // Null tells the caller that this adaptor attaches no component.
    return nullptr;
}

// --- WaitForSecondsValue -----------------------------------------------------------------

const InterpreterType& WaitForSecondsValue::type() const
{
    // One static instance gives the type a fixed address for the whole run.
    static const HotfixDetail::ValueType type("hotfix.WaitForSeconds");
    return type;
}

const InterpreterType& HotfixDetail::valueType(int luaType)
{
    // The order follows Lua's type constants, from LUA_TNIL = 0 to LUA_TTHREAD = 8, because the
    // constant is used as the index.
    static const std::array<ValueType, LUA_NUMTYPES> types = {
        ValueType("lua.nil"),      ValueType("lua.boolean"),  ValueType("lua.lightuserdata"),
        ValueType("lua.number"),   ValueType("lua.string"),   ValueType("lua.table"),
        ValueType("lua.function"), ValueType("lua.userdata"), ValueType("lua.thread")};
    // A value outside the range, such as LUA_TNONE = -1, is reported as nil.
    return types[luaType >= 0 && luaType < LUA_NUMTYPES ? luaType : 0];
}

// --- domain ----------------------------------------------------------------------------------

LuaInterpreterDomain::LuaInterpreterDomain(SandboxLimits limits)
    : m_limits(limits), m_core(std::make_shared<DomainCore>(limits.memoryBytes, limits.instructionsPerCall))
{
    // The owner has to be set before Lua can call back, since of() reads it to find the domain.
    m_core->owner = this;
    openHost();
}

LuaInterpreterDomain::~LuaInterpreterDomain()
{
    // Companions still held natively see the domain as gone from here on.
    m_core->closing = true;
    // Methods and types hold references into the Lua state, so they are released before the domain
    // gives up its share in the core.
    m_methods.clear();
    m_types.clear();
    m_core.reset();
}

lua_State* LuaInterpreterDomain::state() const noexcept { return m_core->L; }

// Works for a coroutine's state as well as the main one, so native functions can call it with
// whatever state they were given.
LuaInterpreterDomain& LuaInterpreterDomain::of(lua_State* L)
{
    return *static_cast<LuaInterpreterDomain*>(DomainCore::of(L).owner);
}

// Prepares the parts of the state that outlast a load: the object tables, the metatables, the
// hotfix table and the adaptor roots. What belongs to one assembly is set up by clearTypes at the
// end, so that a failed load can repeat that part alone.
void LuaInterpreterDomain::openHost()
{
    lua_State* L = m_core->L;
    StackGuard guard(L);
    // With weak keys the record goes once its object's table is unreachable, and its finalizer
    // then releases the companion.
    newWeakTable(L, "k");
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kRecordsKey);
    newWeakTable(L, "v");
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    luaL_newmetatable(L, kRecordMeta);
    lua_pushcfunction(L, recordGc);
    lua_setfield(L, -2, "__gc");
    // With __metatable set, getmetatable returns this text to a script and setmetatable fails,
    // which keeps __gc out of script hands.
    lua_pushliteral(L, "locked");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
    luaL_newmetatable(L, kWaitMeta);
    lua_pushliteral(L, "locked");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
    HotfixDetail::openHandles(L);

    lua_newtable(L); // hotfix
    static const luaL_Reg functions[] = {{"class", luaClass},   {"new", luaNew}, {"seconds", luaSeconds},
                                         {"typeof", luaTypeOf}, {"Log", luaLog}, {"LogError", luaLogError},
                                         {nullptr, nullptr}};
    luaL_setfuncs(L, functions, 0);
    lua_newtable(L); // roots
    for (std::string_view key : kAdaptorKeys) {
        // One table is stored twice, under roots and under hotfix, so what an adaptor later adds
        // to its root shows up in both. The stack at this point is hotfix, roots, root.
        lua_newtable(L);
        lua_pushlstring(L, key.data(), key.size());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4); // roots[key]
        lua_pushlstring(L, key.data(), key.size());
        lua_insert(L, -2);
        lua_rawset(L, -4); // hotfix[key]
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kRootsKey);
    lua_setglobal(L, "hotfix");
    clearTypes();
}

// Puts the domain back to the state before a load by replacing the class, module, result and
// environment tables. Objects already made keep their tables and records, but classAt no longer
// knows their classes. An empty digest allows another load.
void LuaInterpreterDomain::clearTypes()
{
    lua_State* L = m_core->L;
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassesKey);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kModulesKey);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kLoadedKey);
    // The assembly's globals: reads fall through to the sandbox's.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    // Writes are not redirected: a global that a module assigns stays in this table and is dropped
    // at the next clearTypes.
    lua_pushglobaltable(L);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    // Points _G at the environment itself, so _G.x and x name the same variable inside a module.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "_G");
    // The environment's own require hides any other and finds only modules of the assembly.
    lua_pushcfunction(L, luaRequire);
    lua_setfield(L, -2, "require");
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kEnvKey);
    // Types stay allocated: objects made by a failed load may still refer to theirs.
    for (auto& [name, type] : m_types)
        m_retired.push_back(std::move(type));
    m_types.clear();
    m_methods.clear();
    m_digest.clear();
}

// Compiles all modules before running the first, so a syntax error in the last one is found before
// any script has run. Loading the same bytes again does nothing, and different bytes are refused
// once an assembly is held. After a failure the domain is empty again and may load anew.
void LuaInterpreterDomain::loadAssembly(std::string_view bytes)
{
    m_core->requireMainThread();
    const std::string digest = VersionHelper::GetMd5OfBytes(bytes);
    if (!m_digest.empty()) {
        if (digest == m_digest)
            return;
        throw ScriptError("the domain already holds the hot-fix assembly " + m_digest + "; another (" + digest +
                          ") is loaded after a restart");
    }
    const std::vector<HotFixAssembly::Module> modules = HotFixAssembly::parse(bytes);
    lua_State* L = m_core->L;
    StackGuard guard(L);
    clearTypes();
    // Fetched after clearTypes, because that call has just replaced the table; an index taken
    // earlier would name the old one.
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kModulesKey);
    const int moduleTable = lua_gettop(L);
    for (const HotFixAssembly::Module& module : modules) {
        // Compiled Lua chunks begin with the first byte of LUA_SIGNATURE. Testing it here gives a
        // clear message, and mode "t" below makes the loader refuse them as well.
        if (!module.source.empty() && module.source.front() == LUA_SIGNATURE[0]) {
            clearTypes();
            throw ScriptError("module " + module.name + " is a binary chunk: byte code is refused");
        }
        // Leading line feeds keep the line numbers of messages those of the file.
        const std::string source = std::string(static_cast<std::size_t>(module.firstLine - 1), '\n') + module.source;
        // The "=" makes Lua show the name as it stands in messages, not as quoted source.
        const std::string chunkName = "=" + module.name;
        if (luaL_loadbufferx(L, source.data(), source.size(), chunkName.c_str(), "t") != LUA_OK) {
            // The text is copied before clearTypes runs, while the message is still on the stack.
            const std::string message = HotfixDetail::describe(L, -1);
            clearTypes();
            throw ScriptError("module " + module.name + " does not compile: " + message);
        }
        // A loaded chunk has _ENV as its first upvalue. Setting it gives the modules one common
        // set of globals, apart from the sandbox's own.
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kEnvKey);
        lua_setupvalue(L, -2, 1); // _ENV
        lua_setfield(L, moduleTable, module.name.c_str());
    }
    m_digest = digest;
    // Going through luaRequire runs a module once, whatever the order. If A requires B, B runs
    // during A's turn, and B's own turn just finds the stored result.
    for (const HotFixAssembly::Module& module : modules) {
        lua_pushcfunction(L, luaRequire);
        lua_pushlstring(L, module.name.data(), module.name.size());
        try {
            pcall(1, 0);
        } catch (const ScriptError& e) {
            // One failing module undoes the load, so classes defined by the earlier ones are not
            // left half usable.
            clearTypes();
            throw ScriptError("module " + module.name + " failed: " + e.what());
        }
    }
}

const InterpreterType* LuaInterpreterDomain::findType(std::string_view fullName) const
{
    const auto it = m_types.find(fullName);
    return it != m_types.end() ? it->second.get() : nullptr;
}

std::shared_ptr<ScriptObject> LuaInterpreterDomain::instantiate(std::string_view fullName,
                                                                std::span<const ScriptValue> args)
{
    m_core->requireMainThread();
    const auto it = m_types.find(fullName);
    if (it == m_types.end())
        throw ScriptError("type \"" + std::string(fullName) + "\" is not loaded");
    // The arguments are pushed by a callback, because they must land on the stack after __init and
    // the object.
    const std::shared_ptr<LuaObject> core = newObject(*it->second, true, [&](lua_State* L) {
        for (const ScriptValue& arg : args)
            pushValue(L, arg);
        return static_cast<int>(args.size());
    });
    // newObject returns only the companion; handOut adds the reference that keeps the Lua table
    // alive for the native holder.
    return handOut(*core);
}

// Finds a method by name and parameter count, from the given class up to its topmost hot-fix
// parent. The native root tables are not searched. Returned pointers are owned by the cache and
// end with clearTypes.
const InterpreterMethod* LuaInterpreterDomain::getMethod(const InterpreterType& type, std::string_view name,
                                                         int parameterCount) const
{
    const auto* luaType = dynamic_cast<const LuaType*>(&type);
    if (luaType == nullptr)
        return nullptr;
    // The key holds the type asked for, not the declaring one, so a base and its subclass have
    // separate entries for the same function.
    MethodKey key{luaType, std::string(name), parameterCount};
    if (const auto it = m_methods.find(key); it != m_methods.end())
        return it->second.get();
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    const int top = lua_gettop(L);
    std::unique_ptr<LuaMethod> found;
    // A name with a different parameter count does not end the search. If Derived has Open(a, b)
    // and its base has Open(a), asking Derived for one parameter finds the base's method.
    for (const LuaType* t = luaType; t && !found; t = t->parent()) {
        t->classTable().push(L);
        lua_pushlstring(L, name.data(), name.size());
        // A raw read sees this class alone. An ordinary read would follow __index to a parent and
        // record the wrong declaring type.
        lua_rawget(L, -2);
        bool instance = false;
        if (matches(L, -1, parameterCount, instance))
            found =
                std::make_unique<LuaMethod>(std::string(name), parameterCount, *t, LuaRef::pop(m_core, L), instance);
        lua_settop(L, top);
    }
    const LuaMethod* result = found.get();
    // A miss is stored as a null entry, so a later request costs no search. A function added to
    // the class after that is not seen until the cache is cleared.
    m_methods.emplace(std::move(key), std::move(found));
    return result;
}

ScriptValue LuaInterpreterDomain::invoke(const InterpreterMethod& method, const ScriptValue& instance,
                                         std::span<const ScriptValue> args)
{
    const auto* luaMethod = dynamic_cast<const LuaMethod*>(&method);
    if (luaMethod == nullptr)
        throw ScriptError("method " + method.name() + " is not a method of this domain");
    // Stays null for a none value, a plain value or an object that is no LuaObject; that is
    // allowed for a static method.
    const LuaObject* self = nullptr;
    if (const std::shared_ptr<ScriptObject>* object = instance.asObject())
        self = dynamic_cast<const LuaObject*>(object->get());
    // An id means something only within its own domain: the same number in another one could name
    // a different object.
    if (luaMethod->isInstance() && (self == nullptr || self->domain() != this))
        throw ScriptError("method " + method.declaringType().fullName() + "." + method.name() +
                          " needs an instance of this domain");
    ScriptValue result;
    callRaw(
        *luaMethod, luaMethod->isInstance() ? self : nullptr,
        [&](lua_State* L) {
            for (const ScriptValue& arg : args)
                pushValue(L, arg);
            return static_cast<int>(args.size());
        },
        1, [&](lua_State* L) { result = pullValue(L, -1); });
    return result;
}

// The shared path for calls into scripts: function, optional self, then arguments, in the order
// Lua expects. pushArgs must return how many values it pushed.
void LuaInterpreterDomain::callRaw(const LuaMethod& method, const LuaObject* self,
                                   const std::function<int(lua_State*)>& pushArgs, int nresults,
                                   const std::function<void(lua_State*)>& readResults)
{
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    method.function().push(L);
    int nargs = 0;
    if (self != nullptr) {
        self->push(L);
        ++nargs;
    }
    if (pushArgs)
        nargs += pushArgs(L);
    pcall(nargs, nresults);
    // Results have to be read here, while they are on the stack, because the guard restores the
    // old height on return.
    if (readResults)
        readResults(L);
}

void LuaInterpreterDomain::pcall(int nargs, int nresults) { m_core->pcall(nargs, nresults); }

// --- values ------------------------------------------------------------------------------

void LuaInterpreterDomain::pushValue(lua_State* L, const ScriptValue& value)
{
    if (value.isNone()) {
        lua_pushnil(L);
    } else if (const bool* b = value.asBool()) {
        lua_pushboolean(L, *b);
    } else if (const std::int64_t* i = value.asInt()) {
        lua_pushinteger(L, static_cast<lua_Integer>(*i));
    } else if (const double* d = value.asNumber()) {
        lua_pushnumber(L, *d);
    } else if (const std::string* s = value.asText()) {
        lua_pushlstring(L, s->data(), s->size());
    } else if (const std::shared_ptr<ScriptObject>* object = value.asObject()) {
        ScriptObject* raw = object->get();
        if (raw == nullptr) {
            lua_pushnil(L);
        } else if (auto* luaObject = dynamic_cast<LuaObject*>(raw)) {
            if (luaObject->domain() != this)
                throw ScriptError("an object of another interpreter domain cannot be passed here");
            luaObject->push(L);
        } else if (auto* other = dynamic_cast<HotfixDetail::LuaValueObject*>(raw)) {
            other->ref().push(L);
        } else if (std::shared_ptr<NativeObject> native = std::dynamic_pointer_cast<NativeObject>(*object)) {
            HotfixDetail::pushNative(L, std::move(native));
        } else if (auto* wait = dynamic_cast<WaitForSecondsValue*>(raw)) {
            *static_cast<double*>(lua_newuserdatauv(L, sizeof(double), 0)) = wait->seconds();
            // The metatable is what pullValue recognises, so a wait value survives the way into
            // Lua and back.
            luaL_setmetatable(L, kWaitMeta);
        } else {
            throw ScriptError("a native object of type " + raw->type().fullName() +
                              " cannot be passed to the hot-fix side");
        }
    } else if (const ScriptValue::Action* action = value.asAction()) {
        // A native callback taking one value, as a Lua function.
        void* memory = lua_newuserdatauv(L, sizeof(ScriptValue::Action), 0);
        // The callback is built before the metatable with __gc is set, so the finalizer cannot run
        // on memory that holds no object yet.
        new (memory) ScriptValue::Action(*action);
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, [](lua_State* S) {
            static_cast<ScriptValue::Action*>(lua_touserdata(S, 1))->~function();
            return 0;
        });
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        // The closure keeps the userdata as its upvalue, so the native callback lives as long as
        // the Lua function. Called without an argument, it passes a none value on.
        lua_pushcclosure(
            L,
            [](lua_State* S) {
                return luaGuard(S, [S] {
                    auto* callback = static_cast<ScriptValue::Action*>(lua_touserdata(S, lua_upvalueindex(1)));
                    (*callback)(LuaInterpreterDomain::of(S).pullValue(S, 1));
                    return 0;
                });
            },
            1);
    } else if (const ScriptValue::List* list = value.asList()) {
        lua_createtable(L, static_cast<int>(list->size()), 0);
        lua_Integer n = 0;
        for (const ScriptValue& item : *list) {
            pushValue(L, item);
            // The counter moves for none items too: the list (5, none, 7) becomes index 1 = 5,
            // nothing at 2, and index 3 = 7.
            lua_rawseti(L, -2, ++n);
        }
    } else if (Engine::GameObject* go = value.asGameObject()) {
        HotfixDetail::pushHandle(L, go);
    } else {
        lua_pushnil(L); // a scene object that has been destroyed
    }
}

// Turns a Lua value into a native one without removing it from the stack. Simple values and
// sequences are copied; what has no native form is wrapped in a LuaValueObject that refers to the
// original.
ScriptValue LuaInterpreterDomain::pullValue(lua_State* L, int index, int depth)
{
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return {};
    case LUA_TBOOLEAN:
        return ScriptValue(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        if (lua_isinteger(L, index))
            return ScriptValue(static_cast<std::int64_t>(lua_tointeger(L, index)));
        return ScriptValue(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING:
        return ScriptValue(HotfixDetail::describe(L, index));
    case LUA_TTABLE: {
        // Tested first, because a fresh object's table may be empty and would otherwise pass for
        // an empty list.
        if (recordOf(L, index) != nullptr)
            return ScriptValue(std::static_pointer_cast<ScriptObject>(handOut(L, index)));
        if (classAt(L, index) == nullptr && isSequence(L, index)) {
            // Also ends the descent into a table that contains itself: with t[1] = t each level
            // finds another sequence, until the depth reaches 16 and this throws.
            if (depth >= kMaxValueDepth)
                throw ScriptError("a table passed to native code is nested more than " +
                                  std::to_string(kMaxValueDepth) + " deep");
            ScriptValue::List list;
            const lua_Unsigned n = lua_rawlen(L, index);
            list.reserve(static_cast<std::size_t>(n));
            // The list is a copy, so native changes to it do not reach the script's table. For
            // example, {10, 20} becomes a list of two, while {10, x = 1} stays a Lua value.
            for (lua_Unsigned i = 1; i <= n; ++i) {
                lua_rawgeti(L, index, static_cast<lua_Integer>(i));
                list.push_back(pullValue(L, -1, depth + 1));
                lua_pop(L, 1);
            }
            return ScriptValue(std::move(list));
        }
        break;
    }
    case LUA_TUSERDATA:
        if (const auto* seconds = static_cast<const double*>(luaL_testudata(L, index, kWaitMeta)))
            return ScriptValue(std::static_pointer_cast<ScriptObject>(std::make_shared<WaitForSecondsValue>(*seconds)));
        if (std::shared_ptr<NativeObject> native = HotfixDetail::nativeAt(L, index))
            return ScriptValue(std::static_pointer_cast<ScriptObject>(std::move(native)));
        // Only a GameObject has its own value form. A handle to another kind of object, such as a
        // component, falls through and is kept as a Lua value.
        if (HotfixDetail::isHandle(L, index)) {
            Engine::Object* object = HotfixDetail::handleAt(L, index);
            if (auto* go = dynamic_cast<Engine::GameObject*>(object))
                return ScriptValue(go);
        }
        break;
    default:
        break;
    }
    const int kind = lua_type(L, index);
    // LuaRef::pop takes the value off the stack, so a copy is pushed for it and the caller's slot
    // stays.
    lua_pushvalue(L, index);
    return ScriptValue(std::static_pointer_cast<ScriptObject>(
        std::make_shared<HotfixDetail::LuaValueObject>(HotfixDetail::valueType(kind), LuaRef::pop(m_core, L))));
}

std::shared_ptr<LuaObject> LuaInterpreterDomain::handOut(lua_State* L, int index)
{
    ObjectRecord* record = recordOf(L, index);
    return record ? handOut(*record->core) : nullptr;
}

// Makes a pointer that keeps the table and the companion alive together. Holding the companion
// alone would not stop Lua from collecting the table, and push would then give nil.
std::shared_ptr<LuaObject> LuaInterpreterDomain::handOut(const LuaObject& object)
{
    lua_State* L = m_core->L;
    pushObjectById(L, object.id());
    auto ref = std::make_shared<LuaRef>(LuaRef::pop(m_core, L));
    // Shares the ownership that the record uses, so the companion is not deleted twice: the
    // pointer returned below has its own count and deletes nothing itself.
    std::shared_ptr<LuaObject> keep = std::const_pointer_cast<LuaObject>(object.shared_from_this());
    LuaObject* raw = keep.get();
    // The deleter's captures hold both sides while any native holder has this pointer.
    return std::shared_ptr<LuaObject>(raw, [keep = std::move(keep), ref = std::move(ref)](LuaObject*) mutable {
        ref.reset();
        keep.reset();
    });
}

// Pushes one value: the object's table, or nil if it has been collected.
void LuaInterpreterDomain::pushObjectById(lua_State* L, int id) const
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    lua_rawgeti(L, -1, id);
    lua_remove(L, -2);
}

// Recognises class tables only. An instance gives null, since the registry is keyed by the class
// table itself.
const LuaType* LuaInterpreterDomain::classAt(lua_State* L, int index) const
{
    if (!pushRegistryEntry(L, index, &kClassesKey))
        return nullptr;
    const auto* type = static_cast<const LuaType*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return type;
}

// Builds the table, its id and its companion, then runs __init if asked. The guard clears the
// stack on return, so callers fetch the table back by id. An error in __init passes through and no
// object is returned.
std::shared_ptr<LuaObject> LuaInterpreterDomain::newObject(const LuaType& type, bool runInit,
                                                           const std::function<int(lua_State*)>& pushArgs)
{
    m_core->requireMainThread();
    const CrossBindingAdaptor* maker = nullptr;
    // Checked before anything is created. A class may be defined while its adaptor is still
    // unregistered, but not instantiated.
    if (!type.adaptorKey().empty()) {
        maker = adaptor(type.adaptorKey());
        if (maker == nullptr)
            throw ScriptError("no cross-binding adaptor is registered for \"" + type.adaptorKey() + "\" (class " +
                              type.fullName() + ")");
    }
    lua_State* L = m_core->L;
    StackGuard guard(L);
    lua_newtable(L);
    const int object = lua_gettop(L);
    type.classTable().push(L);
    // The class table is itself the metatable; its __index, set in defineClass, leads from the
    // object to the class.
    lua_setmetatable(L, object);
    const int id = m_nextObjectId++;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    lua_pushvalue(L, object);
    lua_rawseti(L, -2, id);
    lua_pop(L, 1);
    std::shared_ptr<LuaObject> core =
        maker ? maker->createInstance(*this, type, id) : std::make_shared<LuaObject>(*this, type, id);
    // The record is in place before __init runs, so the constructor can already pass self to
    // native functions that look for the companion.
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kRecordsKey);
    lua_pushvalue(L, object);
    new (lua_newuserdatauv(L, sizeof(ObjectRecord), 0)) ObjectRecord{core, {}};
    luaL_setmetatable(L, kRecordMeta);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    if (!runInit)
        return core;
    // __init along the chain, read raw: no script code runs for the lookup.
    for (const LuaType* t = &type; t; t = t->parent()) {
        t->classTable().push(L);
        lua_pushliteral(L, "__init");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_isfunction(L, -1))
            break;
        lua_pop(L, 1);
        if (t->parent() == nullptr && !type.adaptorKey().empty()) {
            pushRoot(L, type.adaptorKey());
            lua_pushliteral(L, "__init");
            lua_rawget(L, -2);
            lua_remove(L, -2);
            if (lua_isfunction(L, -1))
                break;
            lua_pop(L, 1);
        }
    }
    // Something above the object means an __init was found. Without one the arguments are not even
    // pushed and are ignored.
    if (lua_gettop(L) > object) {
        lua_pushvalue(L, object);
        const int nargs = pushArgs ? pushArgs(L) : 0;
        // The extra argument is the object itself, passed as self.
        pcall(nargs + 1, 0);
    }
    return core;
}

// Stores the component in the object's record so that componentAt can find it from Lua. Nothing
// happens if the object's table has already been collected.
void LuaInterpreterDomain::bindComponent(const LuaObject& object, Engine::Component* component)
{
    lua_State* L = m_core->L;
    StackGuard guard(L);
    pushObjectById(L, object.id());
    if (ObjectRecord* record = recordOf(L, -1))
        record->component = component;
}

Engine::Component* LuaInterpreterDomain::componentAt(lua_State* L, int index)
{
    ObjectRecord* record = recordOf(L, index);
    if (record == nullptr)
        return nullptr;
    return record->component.get();
}

// Pushes one value, nil for a key that has no root table.
void LuaInterpreterDomain::pushRoot(lua_State* L, std::string_view key)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kRootsKey);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

// Creates the class table, links it to its base and records it as a LuaType. The base may be an
// adaptor key, a class defined earlier, or nil for a plain class. On success one value is left on
// the stack, the class table, which hotfix.class returns.
const LuaType& LuaInterpreterDomain::defineClass(lua_State* L, std::string fullName, int baseIndex)
{
    if (m_types.count(fullName) != 0)
        throw ScriptError("class " + fullName + " is defined twice");
    std::string key;
    const LuaType* parent = nullptr;
    if (lua_type(L, baseIndex) == LUA_TSTRING) {
        key = HotfixDetail::describe(L, baseIndex);
        bool known = false;
        for (std::string_view k : kAdaptorKeys)
            known = known || k == key;
        if (!known)
            throw ScriptError("class " + fullName + ": \"" + key + "\" is no native base a hot-fix class may extend");
    } else if (!lua_isnoneornil(L, baseIndex)) {
        parent = classAt(L, baseIndex);
        if (parent == nullptr)
            throw ScriptError("class " + fullName + ": its base is neither an adaptor key nor a class");
        // The key passes down the chain: if A extends "Mediator" and B extends A, B's objects are
        // made by the Mediator adaptor as well.
        key = parent->adaptorKey();
    }
    lua_newtable(L);
    const int cls = lua_gettop(L);
    // The class serves as metatable of its instances, so __index, __name and __tostring are set on
    // the class itself.
    lua_pushvalue(L, cls);
    lua_setfield(L, cls, "__index");
    lua_pushlstring(L, fullName.data(), fullName.size());
    lua_setfield(L, cls, "__name");
    lua_pushcfunction(L, luaToString);
    lua_setfield(L, cls, "__tostring");
    // A second table links class to base. A missing field is thus looked up in the object, its
    // class, the parents and finally the native root.
    lua_createtable(L, 0, 1);
    if (parent != nullptr)
        parent->classTable().push(L);
    else if (!key.empty())
        pushRoot(L, key);
    else
        lua_pushnil(L);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, cls);
    lua_pushvalue(L, cls);
    auto type = std::make_unique<LuaType>(fullName, key, parent, LuaRef::pop(m_core, L));
    const LuaType& result = *type;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassesKey);
    lua_pushvalue(L, cls);
    // A plain address is enough here: the LuaType is held by a unique_ptr, which moves between
    // containers without moving the object.
    lua_pushlightuserdata(L, const_cast<LuaType*>(&result));
    lua_rawset(L, -3);
    lua_pop(L, 1);
    m_types.emplace(std::move(fullName), std::move(type));
    return result; // the class table stays on the stack
}

// --- registrations ----------------------------------------------------------------------

bool LuaInterpreterDomain::registerCrossBindingAdaptor(std::unique_ptr<CrossBindingAdaptor> adaptorClass)
{
    if (!adaptorClass)
        throw std::invalid_argument("registerCrossBindingAdaptor: null adaptor");
    // The first adaptor for a key stays; a second one is discarded and false is returned.
    if (adaptor(adaptorClass->key()) != nullptr)
        return false;
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    pushRoot(L, adaptorClass->key());
    // A key outside the fixed list has no root table to extend, so openBase is skipped, yet the
    // adaptor is still stored.
    if (lua_istable(L, -1))
        adaptorClass->openBase(L);
    m_adaptors.push_back(std::move(adaptorClass));
    return true;
}

const CrossBindingAdaptor* LuaInterpreterDomain::adaptor(std::string_view key) const
{
    for (const auto& a : m_adaptors)
        if (a->key() == key)
            return a.get();
    return nullptr;
}

std::vector<std::string> LuaInterpreterDomain::adaptorKeys() const
{
    std::vector<std::string> keys;
    for (const auto& a : m_adaptors)
        keys.emplace_back(a->key());
    return keys;
}

// Unlike the other registrations, a repeated name replaces the earlier entry in its place.
void LuaInterpreterDomain::registerDelegateConvertor(std::string nativeType, Convertor convertor)
{
    for (auto& [name, existing] : m_convertors)
        if (name == nativeType) {
            existing = std::move(convertor);
            return;
        }
    m_convertors.emplace_back(std::move(nativeType), std::move(convertor));
}

bool LuaInterpreterDomain::hasDelegateConvertor(std::string_view nativeType) const
{
    for (const auto& [name, convertor] : m_convertors)
        if (name == nativeType)
            return true;
    return false;
}

std::vector<std::string> LuaInterpreterDomain::delegateConvertors() const
{
    std::vector<std::string> names;
    for (const auto& [name, convertor] : m_convertors)
        names.push_back(name);
    return names;
}

std::any LuaInterpreterDomain::convertDelegate(std::string_view nativeType, const ScriptValue& function)
{
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    // The guard removes this value again, even when no convertor exists and the call throws.
    pushValue(L, function);
    return convertDelegateAt(nativeType, L, -1);
}

std::any LuaInterpreterDomain::convertDelegateAt(std::string_view nativeType, lua_State* L, int index)
{
    for (const auto& [name, convertor] : m_convertors)
        if (name == nativeType) {
            // The convertor receives a reference of its own, so the function stays alive after the
            // caller's stack slot is gone.
            lua_pushvalue(L, index);
            return convertor(*this, LuaRef::pop(m_core, L));
        }
    throw std::invalid_argument("no delegate convertor for " + std::string(nativeType));
}

void LuaInterpreterDomain::registerBinding(std::string name, BindingOpener open)
{
    for (const std::string& existing : m_bindings)
        if (existing == name)
            return;
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    open(L);
    // The name is noted after the opener has succeeded; one that throws can be registered again.
    m_bindings.push_back(std::move(name));
}

void LuaInterpreterDomain::registerNativeClass(std::shared_ptr<const NativeClass> nativeClass)
{
    if (!nativeClass)
        throw std::invalid_argument("LuaInterpreterDomain::registerNativeClass: no class");
    for (const auto& existing : m_nativeClasses)
        if (existing->fullName() == nativeClass->fullName())
            return;
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    HotfixDetail::openNativeClass(L, *nativeClass);
    m_nativeClasses.push_back(std::move(nativeClass));
}

std::vector<std::string> LuaInterpreterDomain::nativeClasses() const
{
    std::vector<std::string> names;
    for (const auto& c : m_nativeClasses)
        names.push_back(c->fullName());
    return names;
}

// Adds both methods to game object handles. Only the first call has an effect; later redirections
// are ignored.
void LuaInterpreterDomain::registerComponentRedirections(Redirection addComponent, Redirection getComponent)
{
    if (m_redirections)
        return;
    m_core->requireMainThread();
    lua_State* L = m_core->L;
    StackGuard guard(L);
    const luaL_Reg redirected[] = {{"AddComponent", addComponent}, {"GetComponent", getComponent}, {nullptr, nullptr}};
    HotfixDetail::addHandleMethods(L, HotfixDetail::accepts<Engine::GameObject>, redirected);
    m_redirections = true;
}

// --- functions of the hotfix table -----------------------------------------------------------

int LuaInterpreterDomain::luaClass(lua_State* L)
{
    return luaGuard(L, [L] {
        LuaInterpreterDomain& domain = of(L);
        std::string name = HotfixDetail::checkText(L, 1, "hotfix.class: the full class name");
        domain.defineClass(L, std::move(name), 2);
        return 1;
    });
}

int LuaInterpreterDomain::luaNew(lua_State* L)
{
    return luaGuard(L, [L] {
        LuaInterpreterDomain& domain = of(L);
        const LuaType* type = domain.classAt(L, 1);
        if (type == nullptr)
            throw ScriptError("hotfix.new: the first argument is not a class");
        // Argument 1 is the class and the rest go to __init: hotfix.new(C, 5, 6) gives nargs = 2,
        // taken from slots 2 and 3.
        const int nargs = lua_gettop(L) - 1;
        const std::shared_ptr<LuaObject> object = domain.newObject(*type, true, [L, nargs](lua_State* S) {
            for (int i = 2; i <= nargs + 1; ++i)
                lua_pushvalue(L, i);
            // L may be a coroutine while the object is built on the main state, so the copies are
            // moved across. When both are the same state, lua_xmove does nothing and the copies
            // are already in place.
            lua_xmove(L, S, nargs);
            return nargs;
        });
        object->push(L);
        return 1;
    });
}

int LuaInterpreterDomain::luaRequire(lua_State* L)
{
    // Plain C flow: errors here are long jumps with nothing to unwind.
    const char* name = luaL_checkstring(L, 1);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kLoadedKey);
    lua_getfield(L, -1, name);
    // The marker is found here if A requires B and B requires A again before A has finished.
    if (lua_touserdata(L, -1) == &kLoading)
        return luaL_error(L, "module %s requires itself through a cycle", name);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kModulesKey);
    lua_getfield(L, -1, name);
    if (!lua_isfunction(L, -1))
        return luaL_error(L, "module %s is not in the hot-fix assembly", name);
    // Set before the chunk runs, so that a nested require of the same name meets the marker. With
    // the name as sole argument, slot 2 holds the table of results.
    lua_pushlightuserdata(L, &kLoading);
    lua_setfield(L, 2, name);
    // The chunk receives its own module name as its vararg.
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    // A nil result would read as not loaded and run the module again, so true is stored in its
    // place.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

int LuaInterpreterDomain::luaSeconds(lua_State* L)
{
    const lua_Number seconds = luaL_checknumber(L, 1);
    *static_cast<double*>(lua_newuserdatauv(L, sizeof(double), 0)) = seconds;
    luaL_setmetatable(L, kWaitMeta);
    return 1;
}

// Accepts an instance or a class table and returns the full class name, or nil for anything else.
int LuaInterpreterDomain::luaTypeOf(lua_State* L)
{
    return luaGuard(L, [L] {
        const LuaObject* object = LuaObject::at(L, 1);
        const LuaType* type = object ? &object->luaType() : of(L).classAt(L, 1);
        if (type == nullptr)
            lua_pushnil(L);
        else
            lua_pushlstring(L, type->fullName().data(), type->fullName().size());
        return 1;
    });
}

int LuaInterpreterDomain::luaToString(lua_State* L)
{
    return luaGuard(L, [L] {
        const LuaObject* object = LuaObject::at(L, 1);
        // A table can carry a class as its metatable without having come from newObject; it has no
        // record, hence the fixed text.
        const std::string text = object ? object->toString() : std::string("hot-fix object without a companion");
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

// Ends the record's share in the companion. The companion itself lives on while a native holder
// keeps it.
int LuaInterpreterDomain::recordGc(lua_State* L)
{
    if (auto* record = static_cast<ObjectRecord*>(luaL_testudata(L, 1, kRecordMeta)))
        record->~ObjectRecord();
    return 0;
}

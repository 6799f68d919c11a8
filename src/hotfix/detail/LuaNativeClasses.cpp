/*
 * Exposes C++ classes described by a NativeClass to scripts, with instances as userdata and each
 * class as a global table. openNativeClass builds a metatable and a global table per class, whose
 * closures carry the class pointer as upvalue 1. A call goes from such a closure through argsFrom,
 * which turns the Lua arguments into ScriptValues, to the registered function, and back through
 * pushResult. Instances enter Lua through pushNative, which needs openNativeClass to have run for
 * their class, and leave it through nativeAt. The class pointers are raw, so each NativeClass must
 * stay at its address as long as the state uses it.
 */
#include "hotfix/detail/LuaNativeClasses.h"
#include "hotfix/LuaInterpreterDomain.h"

#include <new>
#include <string>
#include <vector>

namespace HotfixDetail {

namespace {

constexpr const char* kClassField = "__nativeclass"; // light userdata: the NativeClass
constexpr const char* kMethodsField = "__methods";   // the class's methods as closures

// Lives inside the userdata and shares ownership, so the native object lasts at least until Lua
// collects the box.
struct NativeBox {
    std::shared_ptr<NativeObject> object;
};

std::string metaName(const NativeClass& nativeClass) { return "hotfix.native." + nativeClass.fullName(); }

// The box at `index` when it is an instance of a native class.
NativeBox* boxAt(lua_State* L, int index)
{
    // Each class has its own metatable, so the class marker field identifies a box, not one fixed
    // metatable name. Engine handles lack the marker and give null.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    const bool native = lua_getfield(L, -1, kClassField) == LUA_TLIGHTUSERDATA;
    lua_pop(L, 2);
    return native ? static_cast<NativeBox*>(lua_touserdata(L, index)) : nullptr;
}

const NativeClass& classOf(lua_State* L)
{
    // Valid only inside closures made with the class as upvalue 1; nativeGc and nativeCall are
    // registered without it.
    return *static_cast<const NativeClass*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The instance at 1 of the class in upvalue 1.
const NativeObject& selfAt(lua_State* L, const NativeClass& nativeClass, const std::string& member)
{
    NativeBox* box = boxAt(L, 1);
    // Compares class identity by address. This also catches a dot used for a colon: obj.Name(5)
    // puts 5 at index 1, which is no box.
    if (box == nullptr || &box->object->nativeClass() != &nativeClass)
        throw ScriptError(nativeClass.fullName() + ":" + member + " is called on no " + nativeClass.fullName() +
                          " (use obj:" + member + "(...))");
    return *box->object;
}

std::vector<ScriptValue> argsFrom(lua_State* L, int first)
{
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    std::vector<ScriptValue> args;
    // The top is read again on each pass, so the loop relies on pullValue leaving the stack height
    // unchanged. Explicit trailing nils count as arguments.
    for (int i = first; i <= lua_gettop(L); ++i)
        args.push_back(domain.pullValue(L, i));
    return args;
}

int pushResult(lua_State* L, const ScriptValue& result)
{
    // Returns no value at all instead of nil; an assignment in the script still reads it as nil.
    if (result.isNone())
        return 0;
    LuaInterpreterDomain::of(L).pushValue(L, result);
    return 1;
}

int nativeGc(lua_State* L)
{
    if (NativeBox* box = boxAt(L, 1))
        box->~NativeBox();
    return 0;
}

// obj.name: a method first, then a property; anything else is an error.
int nativeIndex(lua_State* L)
{
    return luaGuard(L, [L] {
        const NativeClass& nativeClass = classOf(L);
        const std::string key = describe(L, 2);
        // Looks in the class's methods with the original key, by raw access. A hit returns the
        // shared closure, which is not bound to the object, so the script must pass the object
        // with a colon.
        lua_getmetatable(L, 1);
        lua_getfield(L, -1, kMethodsField);
        lua_pushvalue(L, 2);
        if (lua_rawget(L, -2) != LUA_TNIL)
            return 1;
        // Drops the nil, the methods table and the metatable before trying the properties.
        lua_pop(L, 3);
        const NativeClass::Property* property = nativeClass.property(key);
        if (property == nullptr)
            throw ScriptError(nativeClass.fullName() + " has no member " + key);
        const ScriptValue value = property->get(selfAt(L, nativeClass, key));
        LuaInterpreterDomain::of(L).pushValue(L, value);
        return 1;
    });
}

int nativeNewIndex(lua_State* L)
{
    return luaGuard(L, [L] {
        const NativeClass& nativeClass = classOf(L);
        const std::string key = describe(L, 2);
        // Only properties are searched, so a script cannot replace a method on an instance.
        const NativeClass::Property* property = nativeClass.property(key);
        if (property == nullptr)
            throw ScriptError(nativeClass.fullName() + " has no property " + key);
        if (!property->set)
            throw ScriptError(nativeClass.fullName() + "." + key + " is read-only");
        property->set(selfAt(L, nativeClass, key), LuaInterpreterDomain::of(L).pullValue(L, 3));
        return 0;
    });
}

int nativeToString(lua_State* L)
{
    lua_pushstring(L, classOf(L).fullName().c_str());
    return 1;
}

int nativeEq(lua_State* L)
{
    NativeBox* a = boxAt(L, 1);
    NativeBox* b = boxAt(L, 2);
    // Pushing one object twice makes two boxes; comparing class and address makes them equal in
    // scripts.
    lua_pushboolean(L,
                    a && b && &a->object->nativeClass() == &b->object->nativeClass() &&
                        a->object->address() == b->object->address());
    return 1;
}

// upvalue 1: the class, upvalue 2: the method's name.
int nativeMethod(lua_State* L)
{
    return luaGuard(L, [L] {
        const NativeClass& nativeClass = classOf(L);
        const std::string name = lua_tostring(L, lua_upvalueindex(2));
        // Used below without a null check, because openNativeClass makes these closures only for
        // names taken from methods().
        const NativeClass::Method* method = nativeClass.method(name);
        const NativeObject& self = selfAt(L, nativeClass, name);
        // Starts at 2 to skip the instance; nativeStatic starts at 1, having none.
        const std::vector<ScriptValue> args = argsFrom(L, 2);
        return pushResult(L, (*method)(self, args));
    });
}

// upvalue 1: the class, upvalue 2: the function's name ("New": the constructor).
int nativeStatic(lua_State* L)
{
    return luaGuard(L, [L] {
        const NativeClass& nativeClass = classOf(L);
        const std::string name = lua_tostring(L, lua_upvalueindex(2));
        const std::vector<ScriptValue> args = argsFrom(L, 1);
        if (name == "New")
            return pushResult(L, (*nativeClass.constructor())(args));
        // The lookup expects a hit: the closures for these names are made from the entries of
        // statics() themselves.
        return pushResult(L, nativeClass.statics().find(name)->second(args));
    });
}

// Name(...): Name.New(...) without the class table itself.
int nativeCall(lua_State* L)
{
    lua_getfield(L, 1, "New");
    // For Name(a, b) the stack is table, a, b, New. Moving New over the table gives New, a, b, so
    // lua_call gets 2 arguments. No C++ object is alive here, so a Lua error can jump straight
    // through.
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void pushStatic(lua_State* L, const NativeClass& nativeClass, const std::string& name)
{
    // The push order fixes the upvalue numbers: class 1, name 2. The const_cast only satisfies
    // Lua's void* parameter; classOf reads the pointer back as const.
    lua_pushlightuserdata(L, const_cast<NativeClass*>(&nativeClass));
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, nativeStatic, 2);
}

} // namespace

void openNativeClass(lua_State* L, const NativeClass& nativeClass)
{
    void* key = const_cast<NativeClass*>(&nativeClass);
    // The instances' metatable.
    luaL_newmetatable(L, metaName(nativeClass).c_str());
    // The marker that boxAt looks for; without it, instances would not be recognised, not even by
    // nativeGc.
    lua_pushlightuserdata(L, key);
    lua_setfield(L, -2, kClassField);
    const luaL_Reg meta[] = {{"__index", nativeIndex},
                             {"__newindex", nativeNewIndex},
                             {"__tostring", nativeToString},
                             {"__eq", nativeEq},
                             {nullptr, nullptr}};
    for (const luaL_Reg* r = meta; r->name; ++r) {
        lua_pushlightuserdata(L, key);
        lua_pushcclosure(L, r->func, 1);
        lua_setfield(L, -2, r->name);
    }
    lua_pushcfunction(L, nativeGc);
    lua_setfield(L, -2, "__gc");
    // Replaces the registry name that luaL_newmetatable stored here, so Lua's own type errors show
    // the class name.
    lua_pushstring(L, nativeClass.fullName().c_str());
    lua_setfield(L, -2, "__name");
    lua_newtable(L);
    // The methods: the class's method names, each a closure over its name.
    for (const auto& entry : nativeClass.methods()) {
        lua_pushlightuserdata(L, key);
        lua_pushlstring(L, entry.first.data(), entry.first.size());
        lua_pushcclosure(L, nativeMethod, 2);
        lua_setfield(L, -2, entry.first.c_str());
    }
    lua_setfield(L, -2, kMethodsField);
    // Only the stack copy goes; the registry keeps the metatable for pushNative to find by name.
    lua_pop(L, 1);

    // The global table: New, the statics, and a call that makes an instance.
    lua_newtable(L);
    if (nativeClass.constructor() != nullptr) {
        pushStatic(L, nativeClass, "New");
        lua_setfield(L, -2, "New");
    }
    for (const auto& [name, function] : nativeClass.statics()) {
        pushStatic(L, nativeClass, name);
        lua_setfield(L, -2, name.c_str());
    }
    // Without a constructor the table gets no metatable, so calling it raises Lua's usual error.
    if (nativeClass.constructor() != nullptr) {
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, nativeCall);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
    }
    // The full name is used as a single key; a dot in it does not create nested tables.
    lua_setglobal(L, nativeClass.fullName().c_str());
}

void pushNative(lua_State* L, std::shared_ptr<NativeObject> object)
{
    // Needs a non-null object, and must run before the move below empties the pointer.
    const std::string name = metaName(object->nativeClass());
    // Checked before the box exists: luaL_setmetatable with an unregistered name would leave the
    // userdata without a metatable, so its destructor would never run.
    if (luaL_getmetatable(L, name.c_str()) != LUA_TTABLE) {
        lua_pop(L, 1);
        throw ScriptError("the native class " + object->nativeClass().fullName() +
                          " is not bound into this interpreter domain");
    }
    lua_pop(L, 1);
    new (lua_newuserdatauv(L, sizeof(NativeBox), 0)) NativeBox{std::move(object)};
    luaL_setmetatable(L, name.c_str());
}

std::shared_ptr<NativeObject> nativeAt(lua_State* L, int index)
{
    NativeBox* box = boxAt(L, index);
    // Returns a copy of the shared pointer, so the caller can keep the object after Lua has
    // collected the box.
    return box ? box->object : nullptr;
}

} // namespace HotfixDetail

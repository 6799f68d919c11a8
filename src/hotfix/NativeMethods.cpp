/*
 * Keeps a process-wide list of method groups for native components and exposes them to Lua. Add
 * fills the list, and Open later turns each group into a table of closures, registered together
 * with the group's accept function. All closures share callEntry, which finds its Entry through an
 * upvalue, converts the Lua arguments to ScriptValues and pushes the one result. The ...At helpers
 * are for the methods themselves, to read those arguments.
 */
#include "hotfix/NativeMethods.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/detail/LuaCore.h"
#include "hotfix/detail/LuaHandles.h"

#include "engine/GameObject.h"

#include <memory>
#include <utility>

namespace NativeMethods {

namespace {

struct Group {
    std::string name;
    Accepts accepts;
    std::vector<Entry> methods;
};

// Process-wide; groups are only ever added, so an entry's address stays valid
// for the closures that point at it.
std::vector<std::unique_ptr<Group>>& groups()
{
    // Held by pointer because the vector may reallocate when a group is added: the Group objects,
    // and the entries inside them, then stay where they are.
    static std::vector<std::unique_ptr<Group>> all;
    return all;
}

int callEntry(lua_State* L)
{
    return HotfixDetail::luaGuard(L, [L] {
        const auto* entry = static_cast<const Entry*>(lua_touserdata(L, lua_upvalueindex(1)));
        Engine::Object* self = HotfixDetail::handleAt(L, 1);
        if (self == nullptr)
            throw ScriptError("null reference: " + entry->name + " is called without its object (use :)");
        LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
        std::vector<ScriptValue> args;
        const int top = lua_gettop(L);
        // Index 1 is the object itself, so the arguments start at 2: obj:Method(5, "a") has a top
        // of 3 and gives two arguments, 5 at index 0 of `args`.
        for (int i = 2; i <= top; ++i)
            args.push_back(domain.pullValue(L, i));
        const ScriptValue result = entry->call(domain, *self, args);
        domain.pushValue(L, result);
        return 1;
    });
}

const ScriptValue& at(Args args, std::size_t index, const char* what)
{
    static const ScriptValue none;
    if (index >= args.size())
        return none;
    (void)what;
    return args[index];
}

} // namespace

void Add(std::string name, Accepts accepts, std::vector<Entry> methods)
{
    for (const auto& group : groups())
        if (group->name == name)
            return;
    groups().push_back(std::make_unique<Group>(Group{std::move(name), accepts, std::move(methods)}));
}

std::vector<std::string> Groups()
{
    std::vector<std::string> names;
    for (const auto& group : groups())
        names.push_back(group->name);
    return names;
}

// A missing argument reads as none and so raises like one of the wrong kind. Unlike
// NativeArgs::Int32 this tries asInt alone and sets no 32-bit limit, so a caller that narrows the
// result must check the range.
std::int64_t IntAt(Args args, std::size_t index, const char* what)
{
    const ScriptValue& value = at(args, index, what);
    if (const std::int64_t* i = value.asInt())
        return *i;
    throw ScriptError(std::string(what) + ": a whole number is expected");
}

std::string TextAt(Args args, std::size_t index, const char* what)
{
    const ScriptValue& value = at(args, index, what);
    if (const std::string* text = value.asText())
        return *text;
    throw ScriptError(std::string(what) + ": a text is expected");
}

Engine::GameObject* ObjectAt(Args args, std::size_t index, const char* what)
{
    const ScriptValue& value = at(args, index, what);
    if (value.isNone())
        return nullptr;
    if (Engine::GameObject* go = value.asGameObject())
        return go;
    throw ScriptError(std::string(what) + ": a scene object is expected");
}

void Open(lua_State* L)
{
    for (const auto& group : groups()) {
        lua_createtable(L, 0, static_cast<int>(group->methods.size()));
        for (const Entry& entry : group->methods) {
            // Lua neither owns nor frees a light userdata. The closure holds just the address,
            // which is why a group's `methods` must not change once it has been added.
            lua_pushlightuserdata(L, const_cast<Entry*>(&entry));
            lua_pushcclosure(L, callEntry, 1);
            lua_setfield(L, -2, entry.name.c_str());
        }
        HotfixDetail::addHandleMethodTable(L, group->accepts);
    }
}

} // namespace NativeMethods

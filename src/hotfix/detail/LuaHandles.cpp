/*
 * Represents engine objects in Lua as userdata that all share one metatable, and finds their
 * methods through a list of groups in the registry. openHandles creates both and must run before
 * any push or registration. pushHandle wraps an object; when a script then reads a member,
 * handleIndex resolves the object through handleAt and walks the groups for one that accepts it
 * and has the name. C++ exceptions raised on the way become Lua errors in luaGuard.
 */
#include "hotfix/detail/LuaHandles.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <new>
#include <string_view>

namespace HotfixDetail {

namespace {

constexpr const char* kHandleMeta = "hotfix.Handle";
// Only the address matters: it is a registry key that no string key can collide with.
char kGroupsKey; // registry: list of {accepts (light userdata), methods table}

// luaL_testudata compares metatables, so any other kind of value gives null instead of an error.
HandleBox* boxAt(lua_State* L, int index) { return static_cast<HandleBox*>(luaL_testudata(L, index, kHandleMeta)); }

int handleGc(lua_State* L)
{
    // Lua frees the userdata's memory but runs no C++ destructor, so it has to be called here.
    if (HandleBox* box = boxAt(L, 1))
        box->~HandleBox();
    return 0;
}

int destroyNothing(lua_State*) { return 0; }

int handleIndex(lua_State* L)
{
    return luaGuard(L, [L] {
        // Destroying what is gone does nothing, as the engine's own destroy:
        // a screen's clean-up may run after the runtime's teardown took its
        // objects. Any other use of a gone object is a null reference.
        if (isGoneHandle(L, 1) && lua_type(L, 2) == LUA_TSTRING && std::string_view(lua_tostring(L, 2)) == "Destroy") {
            lua_pushcfunction(L, destroyNothing);
            return 1;
        }
        Engine::Object* object = handleAt(L, 1);
        if (object == nullptr)
            throw ScriptError("null reference: not an engine object");
        lua_rawgetp(L, LUA_REGISTRYINDEX, &kGroupsKey);
        const lua_Integer n = luaL_len(L, -1);
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            lua_rawgeti(L, -1, 1);
            auto test = reinterpret_cast<Accepts>(lua_touserdata(L, -1));
            lua_pop(L, 1);
            // A group that accepts the object but lacks the name does not end the search. The
            // first registered group with both wins, so registration order decides between methods
            // of the same name.
            if (test(object)) {
                lua_rawgeti(L, -1, 2);
                lua_pushvalue(L, 2);
                lua_rawget(L, -2);
                if (!lua_isnil(L, -1))
                    return 1;
                // Drops the nil and the methods table; the pop after this block drops the group,
                // leaving the list on top for the next pass.
                lua_pop(L, 2);
            }
            lua_pop(L, 1);
        }
        lua_pushnil(L);
        return 1;
    });
}

// pushHandle makes a new userdata each time, so without this two handles of one object would
// compare unequal. Table keys ignore __eq, so such handles are still distinct keys.
int handleEq(lua_State* L)
{
    HandleBox* a = boxAt(L, 1);
    HandleBox* b = boxAt(L, 2);
    lua_pushboolean(L, a && b && a->handle == b->handle);
    return 1;
}

int handleToString(lua_State* L)
{
    return luaGuard(L, [L] {
        // Reads the handle directly instead of through handleAt, so printing a destroyed object
        // gives text, not an error.
        HandleBox* box = boxAt(L, 1);
        Engine::Object* object = box ? box->handle.get() : nullptr;
        std::string text = "destroyed engine object";
        if (auto* go = dynamic_cast<Engine::GameObject*>(object))
            text = "GameObject " + go->name();
        else if (auto* component = dynamic_cast<Engine::Component*>(object))
            text = component->typeName() + " on " + component->gameObject().name();
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    });
}

} // namespace

void pushHandle(lua_State* L, Engine::Object* object)
{
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    void* memory = lua_newuserdatauv(L, sizeof(HandleBox), 0);
    // Built in place before the metatable is set, so __gc cannot meet an unconstructed box.
    new (memory) HandleBox{Engine::Handle<Engine::Object>(object)};
    luaL_setmetatable(L, kHandleMeta);
}

bool isHandle(lua_State* L, int index) { return boxAt(L, index) != nullptr; }

bool isGoneHandle(lua_State* L, int index)
{
    const HandleBox* box = boxAt(L, index);
    return box != nullptr && box->handle.get() == nullptr;
}

Engine::Object* handleAt(lua_State* L, int index)
{
    HandleBox* box = boxAt(L, index);
    if (box == nullptr)
        return nullptr;
    Engine::Object* object = box->handle.get();
    if (object == nullptr)
        throw ScriptError("null reference: the engine object has been destroyed");
    return object;
}

void addHandleMethods(lua_State* L, Accepts test, const luaL_Reg* methods)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kGroupsKey);
    lua_createtable(L, 2, 0);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(test));
    lua_rawseti(L, -2, 1);
    lua_newtable(L);
    luaL_setfuncs(L, methods, 0);
    lua_rawseti(L, -2, 2);
    // Appends the group at the list's length plus one: with two groups registered, it becomes the
    // third.
    lua_rawseti(L, -2, luaL_len(L, -2) + 1);
    lua_pop(L, 1);
}

void addHandleMethodTable(lua_State* L, Accepts test)
{
    // Taken before anything is pushed, while the caller's table is still on top.
    const int methods = lua_gettop(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kGroupsKey);
    lua_createtable(L, 2, 0);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(test));
    lua_rawseti(L, -2, 1);
    lua_pushvalue(L, methods);
    lua_rawseti(L, -2, 2);
    lua_rawseti(L, -2, luaL_len(L, -2) + 1);
    // Removes the list and the caller's methods table.
    lua_pop(L, 2);
}

void openHandles(lua_State* L)
{
    luaL_newmetatable(L, kHandleMeta);
    static const luaL_Reg meta[] = {{"__gc", handleGc},
                                    {"__index", handleIndex},
                                    {"__eq", handleEq},
                                    {"__tostring", handleToString},
                                    {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
    // With __metatable set, a script's getmetatable returns this string and setmetatable raises an
    // error, so __gc and the other entries stay out of its reach.
    lua_pushliteral(L, "locked");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kGroupsKey);
}

} // namespace HotfixDetail

/*
 * Gives Lua scripts the global tables `Alert` and `NetError`. Register hands the domain one
 * opening function per table, and each fills its table with guarded C functions. The alert
 * functions work on the single AlertRequest instance: Request only reads it, while Ok and Cancel
 * go through answer, which empties its callbacks.
 */
#include "hotfix/AlertBindings.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/detail/LuaCore.h"

#include "battle/net/NetErrorViewRequest.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "services/ui/AlertRequest.h"
#include "services/util/EngineTools.h"

#include <exception>
#include <string>

namespace {

using namespace HotfixDetail;

constexpr const char* kAlertScene = "AlertScene";
constexpr const char* kNetErrorScene = "BattleNetworkErrorScene";

// Unloads the additive scene `name` when it is loaded beside another.
void unload(const char* name)
{
    // The count check keeps the last scene loaded. Without a runtime, or when the scene is not
    // loaded, the call does nothing, so it can be repeated.
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime && runtime->scenes().sceneByName(name) && runtime->scenes().sceneCount() > 1)
        runtime->scenes().unloadSceneAsync(name);
}

int alertRequest(lua_State* L)
{
    const AlertRequest& request = AlertRequest::Instance();
    // Each lua_setfield pops the value just pushed, so the table is back on top for the next field
    // and is the one result returned.
    lua_createtable(L, 0, 3);
    lua_pushlstring(L, request.AlertText.data(), request.AlertText.size());
    lua_setfield(L, -2, "text");
    lua_pushboolean(L, request.AlertBtnType == AlertRequest::ButtonType::OkAndCancel);
    lua_setfield(L, -2, "cancel");
    lua_pushboolean(L, request.CloseWindow);
    lua_setfield(L, -2, "closeWindow");
    return 1;
}

// Runs one of the request's callbacks, taking both so that a second press
// runs nothing; a callback's error is logged, the screen goes on.
void answer(bool ok)
{
    AlertRequest& request = AlertRequest::Instance();
    // Both callbacks leave the request before the chosen one runs, so a callback that sets up a
    // new alert does not have its own callbacks cleared afterwards. The explicit nulls matter
    // because a moved-from std::function has an unspecified state.
    AlertRequest::callBack chosen = ok ? std::move(request.OkCallback) : std::move(request.CancelCallback);
    request.OkCallback = nullptr;
    request.CancelCallback = nullptr;
    if (!ok || request.CloseWindow)
        unload(kAlertScene);
    if (!chosen)
        return;
    try {
        chosen();
    } catch (const std::exception& e) {
        EngineTools::LogError(std::string("Alert: the ") + (ok ? "OK" : "cancel") + " callback raised: " + e.what());
    }
}

int alertOk(lua_State*)
{
    answer(true);
    return 0;
}

int alertCancel(lua_State*)
{
    answer(false);
    return 0;
}

int alertClose(lua_State*)
{
    unload(kAlertScene);
    return 0;
}

void openAlert(lua_State* L)
{
    // The empty last entry ends the list, and luaL_newlib needs the array itself, not a pointer,
    // to size the table.
    static const luaL_Reg alert[] = {{"Request", guarded<alertRequest>},
                                     {"Ok", guarded<alertOk>},
                                     {"Cancel", guarded<alertCancel>},
                                     {"Close", guarded<alertClose>},
                                     {}};
    luaL_newlib(L, alert);
    lua_setglobal(L, "Alert");
}

int netErrorIsOn(lua_State* L)
{
    lua_pushboolean(L, HotFix_Common::NetErrorViewRequest::bIsOn.load());
    return 1;
}

int netErrorHide(lua_State*)
{
    // The request is withdrawn even when the scene is not loaded.
    HotFix_Common::NetErrorViewRequest::Hide();
    unload(kNetErrorScene);
    return 0;
}

void openNetError(lua_State* L)
{
    static const luaL_Reg netError[] = {{"IsOn", guarded<netErrorIsOn>}, {"Hide", guarded<netErrorHide>}, {}};
    luaL_newlib(L, netError);
    lua_setglobal(L, "NetError");
}

} // namespace

void AlertBindings::Register(LuaInterpreterDomain& domain)
{
    domain.registerBinding("Alert", openAlert);
    domain.registerBinding("NetError", openNetError);
}

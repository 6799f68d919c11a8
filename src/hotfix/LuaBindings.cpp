/*
 * Gives Lua scripts their functions on the engine, its components, the locale, battles and cards.
 * Register hands the domain one open function per group, which either builds a global table of
 * functions or adds methods to the handles of one type. A called function reads its arguments from
 * the Lua stack, acts on the runtime or a service, pushes its results and returns how many there
 * are. Bad arguments are thrown as ScriptError, and the Lua functions defined here are registered
 * wrapped in guarded. Script functions kept for later become delegates, whose errors are caught
 * and logged where they run.
 */
#include "hotfix/LuaBindings.h"
#include "hotfix/AlertBindings.h"
#include "hotfix/BattleLauncher.h"
#include "hotfix/LobbyBindings.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/NativeMethods.h"
#include "hotfix/detail/LuaCore.h"
#include "hotfix/detail/LuaDelegate.h"
#include "hotfix/detail/LuaHandles.h"

#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/unit/UnitManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "scene/preview/CardInfoBattleView.h"
#include "services/assets/SimpleLoader.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/update/VersionConfig.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace HotfixDetail;

// The runtime is looked up at every call and never kept, so a script that calls while no engine
// runs gets a ScriptError instead of a null or stale reference.
Engine::Runtime& runtime()
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime == nullptr)
        throw ScriptError("no engine runs");
    return *runtime;
}

// The length is passed along, so a text with zero bytes inside arrives whole, and an empty text
// arrives as "" and not as nil.
void pushText(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

// Reads up to four neighbouring arguments from `first` on. The alpha may be left out or nil and is
// then 1, so SetColor(1, 0, 0), read from argument 2, gives an opaque red. The parts are not
// clamped to 0 to 1 here.
Engine::Color colorAt(lua_State* L, int first)
{
    Engine::Color c;
    c.r = static_cast<float>(checkNumber(L, first, "colour red"));
    c.g = static_cast<float>(checkNumber(L, first + 1, "colour green"));
    c.b = static_cast<float>(checkNumber(L, first + 2, "colour blue"));
    c.a = lua_isnoneornil(L, first + 3) ? 1.0f : static_cast<float>(checkNumber(L, first + 3, "colour alpha"));
    return c;
}

// Takes two arguments, `first` and the one after it. Both are reported under the same `what`, so a
// message does not tell x from y.
Engine::Vector2 pairAt(lua_State* L, int first, const char* what)
{
    return {static_cast<float>(checkNumber(L, first, what)), static_cast<float>(checkNumber(L, first + 1, what))};
}

// --- Engine ------------------------------------------------------------------------

int gameObjectNew(lua_State* L)
{
    // Stays null for a nil or omitted parent. The parent and the name are both checked before
    // createObject runs, so a bad argument leaves no half-made object in the scene.
    Engine::Transform* parent = nullptr;
    if (!lua_isnoneornil(L, 2))
        parent = &checkHandle<Engine::GameObject>(L, 2, "GameObject.New: the parent").transform();
    pushHandle(L, runtime().createObject(checkText(L, 1, "GameObject.New: the name"), parent));
    return 1;
}

int gameObjectFind(lua_State* L)
{
    pushHandle(L, runtime().findObject(checkText(L, 1, "GameObject.Find: the name")));
    return 1;
}

int screenWidth(lua_State* L)
{
    lua_pushinteger(L, runtime().screen().width());
    return 1;
}

int screenHeight(lua_State* L)
{
    lua_pushinteger(L, runtime().screen().height());
    return 1;
}

int timeTime(lua_State* L)
{
    lua_pushnumber(L, runtime().time().time);
    return 1;
}

int timeDelta(lua_State* L)
{
    lua_pushnumber(L, runtime().time().deltaTime);
    return 1;
}

int isMainThread(lua_State* L)
{
    lua_pushboolean(L, runtime().isMainThread());
    return 1;
}

// Returns nothing to the script: the object made is passed to the script's function when the
// loader calls back.
int instantiate(lua_State* L)
{
    const std::string bundle = checkText(L, 1, "Engine.Instantiate: the bundle");
    const std::string name = checkText(L, 2, "Engine.Instantiate: the template");
    // Checked now, while the script's own call can still report it; otherwise the mistake would
    // show up only when the template arrives.
    if (!lua_isfunction(L, 3))
        throw ScriptError("Engine.Instantiate: a function is expected, not a " + std::string(luaL_typename(L, 3)));
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    // Pushes a copy of the function to the top of the stack for LuaRef::pop to take, so that the
    // argument in slot 3 stays where it is.
    lua_pushvalue(L, 3);
    auto call = HotfixDetail::makeDelegate<void, Engine::GameObject*>(domain, LuaRef::pop(domain.core(), L),
                                                                      "template arrival");
    // The lambda outlives this call, so it owns the delegate and a copy of the name. The loader
    // calls it outside the script call that asked, so an exception is caught and logged here
    // instead of running on into the loader.
    SimpleLoader::InstantiateSceneObjectAsync(bundle, name, [call = std::move(call), name](Engine::GameObject* made) {
        try {
            call(made);
        } catch (const std::exception& e) {
            EngineTools::LogError("the arrival of " + name + ": " + e.what());
        }
    });
    return 0;
}

void openEngine(lua_State* L)
{
    // This table stays on the stack while the groups are built. Each new value lies above it,
    // which is why the table is at -2; lua_setfield pops the value, and the final lua_setglobal
    // pops the table, leaving the stack as it was.
    lua_newtable(L);
    // The empty entry at the end of each list is needed: Lua reads the entries until it meets a
    // null name. The lists must also stay real arrays, since luaL_newlib takes their size to
    // presize the table.
    static const luaL_Reg gameObject[] = {{"New", guarded<gameObjectNew>}, {"Find", guarded<gameObjectFind>}, {}};
    luaL_newlib(L, gameObject);
    lua_setfield(L, -2, "GameObject");
    static const luaL_Reg screen[] = {{"Width", guarded<screenWidth>}, {"Height", guarded<screenHeight>}, {}};
    luaL_newlib(L, screen);
    lua_setfield(L, -2, "Screen");
    // These are functions and not plain fields, so a script writes Engine.Time.deltaTime() and
    // gets the runtime's value at that moment, not the one from when the table was built.
    static const luaL_Reg time[] = {{"time", guarded<timeTime>}, {"deltaTime", guarded<timeDelta>}, {}};
    luaL_newlib(L, time);
    lua_setfield(L, -2, "Time");
    lua_pushcfunction(L, guarded<isMainThread>);
    lua_setfield(L, -2, "IsMainThread");
    lua_pushcfunction(L, guarded<instantiate>);
    lua_setfield(L, -2, "Instantiate");
    lua_setglobal(L, "Engine");
}

// --- scene objects -------------------------------------------------------------------

Engine::GameObject& go(lua_State* L, const char* what) { return checkHandle<Engine::GameObject>(L, 1, what); }

// In a colon call the object itself is argument 1, which go() checks; a method's own arguments
// therefore start at 2, here and in the methods below.
int goGetName(lua_State* L)
{
    pushText(L, go(L, "GameObject:GetName").name());
    return 1;
}

int goSetName(lua_State* L)
{
    go(L, "GameObject:SetName").setName(checkText(L, 2, "GameObject:SetName: the name"));
    return 0;
}

int goGetActive(lua_State* L)
{
    lua_pushboolean(L, go(L, "GameObject:GetActive").activeSelf());
    return 1;
}

// Lua's truth rules hold: only false, nil and a missing argument switch the object off.
// SetActive(0) and SetActive("") switch it on. The other boolean setters of this code read their
// argument the same way.
int goSetActive(lua_State* L)
{
    go(L, "GameObject:SetActive").setActive(lua_toboolean(L, 2) != 0);
    return 0;
}

int goGetParent(lua_State* L)
{
    pushHandle(L, go(L, "GameObject:GetParent").parent());
    return 1;
}

int goGetChild(lua_State* L)
{
    Engine::GameObject& self = go(L, "GameObject:GetChild");
    // The index counts from 0, unlike Lua's own lists, so GetChild(0) is the first child. A
    // negative one is caught before the cast, which would turn -1 into the largest std::size_t;
    // the upper end is left to child().
    const lua_Integer index = checkInteger(L, 2, "GameObject:GetChild: the index");
    pushHandle(L, index >= 0 ? self.child(static_cast<std::size_t>(index)) : nullptr);
    return 1;
}

int goGetChildCount(lua_State* L)
{
    lua_pushinteger(L, static_cast<lua_Integer>(go(L, "GameObject:GetChildCount").childCount()));
    return 1;
}

// Looks at the direct children only, in their order, and stops at the first whose name matches
// exactly. With children A, B, B the name B gives the one at index 1; a grandchild is not found,
// and without a match `found` stays null.
int goFindChild(lua_State* L)
{
    Engine::GameObject& self = go(L, "GameObject:FindChild");
    const std::string name = checkText(L, 2, "GameObject:FindChild: the name");
    Engine::GameObject* found = nullptr;
    for (std::size_t i = 0; i < self.childCount() && !found; ++i)
        if (self.child(i)->name() == name)
            found = self.child(i);
    pushHandle(L, found);
    return 1;
}

int goDestroy(lua_State* L)
{
    go(L, "GameObject:Destroy").destroy();
    return 0;
}

int goSetPosition(lua_State* L)
{
    go(L, "GameObject:SetPosition")
        .transform()
        .setPosition({static_cast<float>(checkNumber(L, 2, "SetPosition: x")),
                      static_cast<float>(checkNumber(L, 3, "SetPosition: y")),
                      static_cast<float>(checkNumber(L, 4, "SetPosition: z"))});
    return 0;
}

// Euler angles in degrees, applied z, x, y as the engine's euler does.
int goSetRotation(lua_State* L)
{
    go(L, "GameObject:SetRotation")
        .transform()
        .setRotation(Engine::Quaternion::euler(static_cast<float>(checkNumber(L, 2, "SetRotation: x")),
                                               static_cast<float>(checkNumber(L, 3, "SetRotation: y")),
                                               static_cast<float>(checkNumber(L, 4, "SetRotation: z"))));
    return 0;
}

int goInstanceId(lua_State* L)
{
    lua_pushinteger(L, static_cast<lua_Integer>(go(L, "GameObject:GetInstanceID").instanceId()));
    return 1;
}

// Makes no global table: the methods are attached to handles that accepts<Engine::GameObject>
// takes. The functions New and Find, which need no object, are in the table Engine.GameObject that
// openEngine builds.
void openGameObject(lua_State* L)
{
    static const luaL_Reg methods[] = {{"GetName", guarded<goGetName>},
                                       {"SetName", guarded<goSetName>},
                                       {"GetActive", guarded<goGetActive>},
                                       {"SetActive", guarded<goSetActive>},
                                       {"GetParent", guarded<goGetParent>},
                                       {"GetChild", guarded<goGetChild>},
                                       {"GetChildCount", guarded<goGetChildCount>},
                                       {"FindChild", guarded<goFindChild>},
                                       {"Destroy", guarded<goDestroy>},
                                       {"GetInstanceID", guarded<goInstanceId>},
                                       {"SetPosition", guarded<goSetPosition>},
                                       {"SetRotation", guarded<goSetRotation>},
                                       {}};
    addHandleMethods(L, accepts<Engine::GameObject>, methods);
}

// --- components ---------------------------------------------------------------------

template <class T>
T& self(lua_State* L, const char* what)
{
    // T is chosen by the calling method and `what` names that method in the error, so each method
    // states which type it needs of argument 1.
    return checkHandle<T>(L, 1, what);
}

// This and the next three methods ask for the base type Engine::Component, so they are written
// once and not again for each kind of component.
int componentGameObject(lua_State* L)
{
    pushHandle(L, &self<Engine::Component>(L, "Component:GetGameObject").gameObject());
    return 1;
}

int componentGetEnabled(lua_State* L)
{
    lua_pushboolean(L, self<Engine::Component>(L, "Component:GetEnabled").enabled());
    return 1;
}

int componentSetEnabled(lua_State* L)
{
    self<Engine::Component>(L, "Component:SetEnabled").setEnabled(lua_toboolean(L, 2) != 0);
    return 0;
}

int componentDestroy(lua_State* L)
{
    self<Engine::Component>(L, "Component:Destroy").destroy();
    return 0;
}

// Takes four numbers: arguments 2 and 3 are the minimum's x and y, 4 and 5 the maximum's.
// SetAnchors(0, 0.5, 1, 1) gives the minimum (0, 0.5) and the maximum (1, 1).
int rectSetAnchors(lua_State* L)
{
    self<Engine::RectTransform>(L, "RectTransform:SetAnchors")
        .setAnchors(pairAt(L, 2, "SetAnchors: the minimum"), pairAt(L, 4, "SetAnchors: the maximum"));
    return 0;
}

int rectSetSizeDelta(lua_State* L)
{
    self<Engine::RectTransform>(L, "RectTransform:SetSizeDelta").setSizeDelta(pairAt(L, 2, "SetSizeDelta"));
    return 0;
}

int rectSetAnchoredPosition(lua_State* L)
{
    self<Engine::RectTransform>(L, "RectTransform:SetAnchoredPosition")
        .setAnchoredPosition(pairAt(L, 2, "SetAnchoredPosition"));
    return 0;
}

int rectSetPivot(lua_State* L)
{
    self<Engine::RectTransform>(L, "RectTransform:SetPivot").setPivot(pairAt(L, 2, "SetPivot"));
    return 0;
}

int textGet(lua_State* L)
{
    pushText(L, self<Engine::Text>(L, "Text:GetText").text());
    return 1;
}

int textSet(lua_State* L)
{
    self<Engine::Text>(L, "Text:SetText").setText(checkText(L, 2, "Text:SetText: the text"));
    return 0;
}

int textFontSize(lua_State* L)
{
    self<Engine::Text>(L, "Text:SetFontSize")
        .setFontSize(static_cast<int>(checkInteger(L, 2, "Text:SetFontSize: the size")));
    return 0;
}

int textAlignment(lua_State* L)
{
    // The names are compared exactly, capitals included. The 9 has to match the number of rows:
    // with more rows the array does not compile, and with fewer the unused places would hold an
    // empty name that "" would match.
    static constexpr std::array<std::pair<std::string_view, Engine::TextAnchor>, 9> kAnchors = {{
        {"UpperLeft", Engine::TextAnchor::UpperLeft},
        {"UpperCenter", Engine::TextAnchor::UpperCenter},
        {"UpperRight", Engine::TextAnchor::UpperRight},
        {"MiddleLeft", Engine::TextAnchor::MiddleLeft},
        {"MiddleCenter", Engine::TextAnchor::MiddleCenter},
        {"MiddleRight", Engine::TextAnchor::MiddleRight},
        {"LowerLeft", Engine::TextAnchor::LowerLeft},
        {"LowerCenter", Engine::TextAnchor::LowerCenter},
        {"LowerRight", Engine::TextAnchor::LowerRight},
    }};
    Engine::Text& text = self<Engine::Text>(L, "Text:SetAlignment");
    const std::string name = checkText(L, 2, "Text:SetAlignment: the anchor");
    for (const auto& [anchorName, anchor] : kAnchors)
        if (anchorName == name) {
            text.setAlignment(anchor);
            return 0;
        }
    // Reached only when no row matched, so the text keeps the alignment it had.
    throw ScriptError("Text:SetAlignment: no text anchor is named " + name);
}

int graphicColor(lua_State* L)
{
    self<Engine::Graphic>(L, "Graphic:SetColor").setColor(colorAt(L, 2));
    return 0;
}

// Image:LoadSprite(bundle, name): the sprite `name` of the named bundle, shown
// once it arrives (a missing one is logged by the loader and leaves the
// image as it is). Only the newest request of an image is shown.
int imageLoadSprite(lua_State* L)
{
    Engine::Image& image = self<Engine::Image>(L, "Image:LoadSprite");
    const std::string bundle = checkText(L, 2, "Image:LoadSprite: the bundle");
    const std::string name = checkText(L, 3, "Image:LoadSprite: the sprite");
    // Holds the number of the newest request for each image that still waits for a sprite. The
    // numbers come from one counter for all images and are never used twice. Neither static is
    // locked, so requests and arrivals have to run on one thread.
    static std::map<const Engine::Image*, std::uint64_t> s_requests;
    static std::uint64_t s_next = 0;
    const std::uint64_t request = ++s_next;
    s_requests[&image] = request;
    SimpleLoader::LoadSpriteAsync(bundle, name, Engine::Handle<Engine::Object>(&image),
                                  [key = &image, target = Engine::Handle<Engine::Image>(&image), request](auto sprite) {
                                      // The key is only compared: the image may be gone by now.
                                      const auto at = s_requests.find(key);
                                      // If an image asks for A (request 1) and then B (request 2),
                                      // the map holds 2. Should A arrive first, 1 differs from 2
                                      // and A is dropped. Should B arrive first, it is shown and
                                      // its entry erased, so the late A finds no entry and is
                                      // dropped too.
                                      if (at == s_requests.end() || at->second != request)
                                          return;
                                      // Erased before the sprite and the image are looked at, so
                                      // an arrival without a sprite, or for an image that is gone,
                                      // does not leave an entry behind under an address that a
                                      // later image may get.
                                      s_requests.erase(at);
                                      if (Engine::Image* shown = target.get(); shown && sprite)
                                          shown->setSprite(std::move(sprite));
                                  });
    return 0;
}

int cameraBackground(lua_State* L)
{
    self<Engine::Camera>(L, "Camera:SetBackgroundColor").setBackgroundColor(colorAt(L, 2));
    return 0;
}

int cameraOrthographic(lua_State* L)
{
    self<Engine::Camera>(L, "Camera:SetOrthographic").setOrthographic(lua_toboolean(L, 2) != 0);
    return 0;
}

int cameraOrthographicSize(lua_State* L)
{
    const double size = checkNumber(L, 2, "Camera:SetOrthographicSize: the size");
    // Written as "not greater than zero" so that NaN is refused along with zero and negative
    // sizes; `size <= 0.0` would let NaN through.
    if (!(size > 0.0))
        throw ScriptError("Camera:SetOrthographicSize: the size must be positive");
    self<Engine::Camera>(L, "Camera:SetOrthographicSize").setOrthographicSize(static_cast<float>(size));
    return 0;
}

// Camera:SetCullingMask(layer, ...): the camera draws exactly these layers (0 to 31).
int cameraCullingMask(lua_State* L)
{
    Engine::Camera& camera = self<Engine::Camera>(L, "Camera:SetCullingMask");
    // Starts empty at every call, so the layers given replace the earlier ones and do not add to
    // them. A call without layers sets the mask to 0, and the camera then draws no layer.
    std::uint32_t mask = 0;
    for (int i = 2; i <= lua_gettop(L); ++i) {
        const lua_Integer layer = checkInteger(L, i, "Camera:SetCullingMask: a layer");
        // Has to come before the shift, since shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. The error also leaves before setCullingMask, so one bad
        // layer changes nothing.
        if (layer < 0 || layer > 31)
            throw ScriptError("Camera:SetCullingMask: layer " + std::to_string(layer) + " is not from 0 to 31");
        // One bit for each layer: SetCullingMask(0, 5) gives 1 | 32 = 33. A layer named twice sets
        // the same bit again and does no harm.
        mask |= 1U << static_cast<unsigned>(layer);
    }
    camera.setCullingMask(mask);
    return 0;
}

int cameraDepth(lua_State* L)
{
    self<Engine::Camera>(L, "Camera:SetDepth").setDepth(static_cast<float>(checkNumber(L, 2, "Camera:SetDepth")));
    return 0;
}

// Camera:DrawInto(rawImage, width, height): the camera draws into a new
// render texture of that many pixels, which the raw image shows (a figure
// in the world shown on a screen's canvas).
int cameraDrawInto(lua_State* L)
{
    Engine::Camera& camera = self<Engine::Camera>(L, "Camera:DrawInto");
    Engine::RawImage& image = checkHandle<Engine::RawImage>(L, 2, "Camera:DrawInto: the raw image");
    const lua_Integer width = checkInteger(L, 3, "Camera:DrawInto: the width");
    const lua_Integer height = checkInteger(L, 4, "Camera:DrawInto: the height");
    // Compared as Lua integers, before the casts to int below, so that a huge number cannot be cut
    // down to one that looks valid. Both ends count: 1 and 4096 are allowed.
    if (width < 1 || width > 4096 || height < 1 || height > 4096)
        throw ScriptError("Camera:DrawInto: " + std::to_string(width) + " x " + std::to_string(height) +
                          " is not 1 to 4096 pixels each way");
    // Made anew at each call and shared by the camera and the raw image. Calling DrawInto again
    // with another image points the camera at the new texture, and the first image is left with
    // the old one, which is no longer drawn into.
    auto target = std::make_shared<Engine::RenderTexture>();
    target->width = static_cast<int>(width);
    target->height = static_cast<int>(height);
    target->depthBits = 16;
    target->name = camera.gameObject().name();
    camera.setTargetTexture(target);
    image.setRenderTexture(target);
    return 0;
}

// CardInfoBattleView:SetBattleString(text): the waves of the preview. A bad
// string, or a preview while a battle runs, is the script's error.
int previewSetBattleString(lua_State* L)
{
    self<HotFix_View::CardInfoBattleView>(L, "CardInfoBattleView:SetBattleString")
        .SetBattleString(checkText(L, 2, "CardInfoBattleView:SetBattleString: the battle string"));
    return 0;
}

// CardInfoBattleView:GetState(): its BattleInitState as a number (6: playing).
int previewState(lua_State* L)
{
    // The script sees the bare value of the enum, so reordering the states of BattleInitState
    // changes what scripts that compare these numbers do.
    lua_pushinteger(
        L,
        static_cast<lua_Integer>(self<HotFix_View::CardInfoBattleView>(L, "CardInfoBattleView:GetState").initState()));
    return 1;
}

// Scrollbar:SetHandleRect(rect): the handle laid out by the bar's value and size.
int scrollbarHandle(lua_State* L)
{
    self<Engine::Scrollbar>(L, "Scrollbar:SetHandleRect")
        .setHandleRect(&checkHandle<Engine::RectTransform>(L, 2, "Scrollbar:SetHandleRect: the handle"));
    return 0;
}

int scalerMatch(lua_State* L)
{
    lua_pushnumber(L, self<Engine::CanvasScaler>(L, "CanvasScaler:GetMatchWidthOrHeight").matchWidthOrHeight());
    return 1;
}

// Bound to scripts as SetReferenceResolution. It also switches the scaler to ScaleWithScreenSize,
// as the scaler's method list has no separate function for the mode.
int scalerFitScreen(lua_State* L)
{
    auto& scaler = self<Engine::CanvasScaler>(L, "CanvasScaler:SetReferenceResolution");
    const Engine::Vector2 size = pairAt(L, 2, "SetReferenceResolution");
    // Both sides must be above zero, and NaN fails the test as well. It stands before the two
    // setters, so a refused size leaves the mode and the resolution as they were.
    if (!(size.x > 0.0F && size.y > 0.0F))
        throw ScriptError("CanvasScaler:SetReferenceResolution: the size must be positive");
    scaler.setScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution(size);
    return 0;
}

int canvasSortingOrder(lua_State* L)
{
    self<Engine::Canvas>(L, "Canvas:SetSortingOrder")
        .setSortingOrder(static_cast<int>(checkInteger(L, 2, "Canvas:SetSortingOrder: the order")));
    return 0;
}

// The hot-fix function runs at every click; an error it raises is logged
// here, at the click's boundary, and the other listeners still run.
int buttonAddClick(lua_State* L)
{
    // The integer that addListener gives for the new listener is returned to the script. Adding
    // the same function twice makes two delegates and two addListener calls.
    Engine::Button& button = self<Engine::Button>(L, "Button:AddClickListener");
    if (!lua_isfunction(L, 2))
        throw ScriptError("Button:AddClickListener: a function is expected, not a " + std::string(luaL_typename(L, 2)));
    LuaInterpreterDomain& domain = LuaInterpreterDomain::of(L);
    lua_pushvalue(L, 2);
    auto call = HotfixDetail::makeDelegate<void>(domain, LuaRef::pop(domain.core(), L), "Button click");
    // Copied now so that the log line does not need the button at the time of the click. A button
    // renamed later is still logged under the name it had here.
    const std::string name = button.gameObject().name();
    lua_pushinteger(L, button.addListener([call = std::move(call), name] {
        try {
            call();
        } catch (const std::exception& e) {
            EngineTools::LogError("the click on " + name + ": " + e.what());
        }
    }));
    return 1;
}

int buttonInteractable(lua_State* L)
{
    self<Engine::Button>(L, "Button:SetInteractable").setInteractable(lua_toboolean(L, 2) != 0);
    return 0;
}

// Each list is added with accepts<T> for the same T that its functions ask for through self<T>.
// Keep the two in step when adding a method, or handles would offer a method that then refuses
// them.
void openComponents(lua_State* L)
{
    static const luaL_Reg rect[] = {{"SetAnchors", guarded<rectSetAnchors>},
                                    {"SetSizeDelta", guarded<rectSetSizeDelta>},
                                    {"SetAnchoredPosition", guarded<rectSetAnchoredPosition>},
                                    {"SetPivot", guarded<rectSetPivot>},
                                    {}};
    addHandleMethods(L, accepts<Engine::RectTransform>, rect);
    static const luaL_Reg text[] = {{"GetText", guarded<textGet>},
                                    {"SetText", guarded<textSet>},
                                    {"SetFontSize", guarded<textFontSize>},
                                    {"SetAlignment", guarded<textAlignment>},
                                    {}};
    addHandleMethods(L, accepts<Engine::Text>, text);
    static const luaL_Reg graphic[] = {{"SetColor", guarded<graphicColor>}, {}};
    addHandleMethods(L, accepts<Engine::Graphic>, graphic);
    static const luaL_Reg image[] = {{"LoadSprite", guarded<imageLoadSprite>}, {}};
    addHandleMethods(L, accepts<Engine::Image>, image);
    static const luaL_Reg camera[] = {{"SetBackgroundColor", guarded<cameraBackground>},
                                      {"SetOrthographic", guarded<cameraOrthographic>},
                                      {"SetOrthographicSize", guarded<cameraOrthographicSize>},
                                      {"SetCullingMask", guarded<cameraCullingMask>},
                                      {"SetDepth", guarded<cameraDepth>},
                                      {"DrawInto", guarded<cameraDrawInto>},
                                      {}};
    addHandleMethods(L, accepts<Engine::Camera>, camera);
    static const luaL_Reg scaler[] = {
        {"GetMatchWidthOrHeight", guarded<scalerMatch>}, {"SetReferenceResolution", guarded<scalerFitScreen>}, {}};
    addHandleMethods(L, accepts<Engine::CanvasScaler>, scaler);
    static const luaL_Reg scrollbar[] = {{"SetHandleRect", guarded<scrollbarHandle>}, {}};
    addHandleMethods(L, accepts<Engine::Scrollbar>, scrollbar);
    static const luaL_Reg preview[] = {
        {"SetBattleString", guarded<previewSetBattleString>}, {"GetState", guarded<previewState>}, {}};
    addHandleMethods(L, accepts<HotFix_View::CardInfoBattleView>, preview);
    static const luaL_Reg canvas[] = {{"SetSortingOrder", guarded<canvasSortingOrder>}, {}};
    addHandleMethods(L, accepts<Engine::Canvas>, canvas);
    static const luaL_Reg button[] = {
        {"AddClickListener", guarded<buttonAddClick>}, {"SetInteractable", guarded<buttonInteractable>}, {}};
    addHandleMethods(L, accepts<Engine::Button>, button);
    static const luaL_Reg component[] = {{"GetGameObject", guarded<componentGameObject>},
                                         {"GetEnabled", guarded<componentGetEnabled>},
                                         {"SetEnabled", guarded<componentSetEnabled>},
                                         {"Destroy", guarded<componentDestroy>},
                                         {}};
    addHandleMethods(L, accepts<Engine::Component>, component);
}

// --- services ----------------------------------------------------------------------

int toolsLog(lua_State* L)
{
    EngineTools::Log(checkText(L, 1, "EngineTools.Log: the message"));
    return 0;
}

int toolsLogError(lua_State* L)
{
    EngineTools::LogError(checkText(L, 1, "EngineTools.LogError: the message"));
    return 0;
}

void openEngineTools(lua_State* L)
{
    static const luaL_Reg tools[] = {{"Log", guarded<toolsLog>}, {"LogError", guarded<toolsLogError>}, {}};
    luaL_newlib(L, tools);
    lua_setglobal(L, "EngineTools");
}

// Read from VersionConfig at each call, so a version that changes during the run is seen by
// scripts without opening the binding again. Scripts call it as VersionConfig.app_version(), with
// the parentheses.
int appVersion(lua_State* L)
{
    pushText(L, VersionConfig::app_version);
    return 1;
}

int resVersion(lua_State* L)
{
    pushText(L, VersionConfig::res_version);
    return 1;
}

void openVersionConfig(lua_State* L)
{
    static const luaL_Reg version[] = {{"app_version", guarded<appVersion>}, {"res_version", guarded<resVersion>}, {}};
    luaL_newlib(L, version);
    lua_setglobal(L, "VersionConfig");
}

// --- locale and battles --------------------------------------------------------------

// Locale.Text(table, catalog, id): the current locale's text, nil when the
// tables have none.
int localeText(lua_State* L)
{
    const std::optional<std::string> text = LocaleManager::GetStringById(checkText(L, 1, "Locale.Text: the table"),
                                                                         checkText(L, 2, "Locale.Text: the catalog"),
                                                                         checkText(L, 3, "Locale.Text: the id"));
    // An empty text counts as missing. In Lua "" is true, so only nil lets a script write
    // Locale.Text(...) or "fallback" and get the fallback.
    if (text && !text->empty())
        pushText(L, *text);
    else
        lua_pushnil(L);
    return 1;
}

// Locale.Current(): the code of the locale the texts come from.
int localeCurrent(lua_State* L)
{
    pushText(L, LocaleManager::CurrentLocale);
    return 1;
}

// Locale.Use(code): makes `code` (one of LocaleManager::Locale) the settings'
// choice and loads its tables; false for another code (nothing changed) or
// tables that do not load.
int localeUse(lua_State* L)
{
    const std::string code = checkText(L, 1, "Locale.Use: the locale");
    // Tested before anything is written, so an unknown code never reaches the settings.
    if (std::find(LocaleManager::Locale.begin(), LocaleManager::Locale.end(), code) == LocaleManager::Locale.end()) {
        lua_pushboolean(L, false);
        return 1;
    }
    // The choice has to be stored first, because StartupSelection is given no code and would
    // otherwise select without the new one.
    XMLManage::Instance().Change(LocaleManager::Key, code);
    LocaleManager::StartupSelection();
    // Success is judged by the locale now in use, not by the code asked for. When this is false,
    // the setting stored above is not put back.
    lua_pushboolean(L, LocaleManager::CurrentLocale == code);
    return 1;
}

void openLocale(lua_State* L)
{
    static const luaL_Reg locale[] = {
        {"Text", guarded<localeText>}, {"Current", guarded<localeCurrent>}, {"Use", guarded<localeUse>}, {}};
    luaL_newlib(L, locale);
    lua_setglobal(L, "Locale");
}

// Gives the installed launcher or raises an error that names the Lua function in `what`. The
// shared pointer returned keeps the launcher alive until the caller's call on it is done.
std::shared_ptr<BattleLauncher> launcher(const char* what)
{
    std::shared_ptr<BattleLauncher> installed = BattleLauncher::Installed();
    if (!installed)
        throw ScriptError(std::string(what) + ": this client starts no battles from its screens");
    return installed;
}

int battleModes(lua_State* L)
{
    const auto modes = BattleLauncher::Modes();
    lua_createtable(L, static_cast<int>(modes.size()), 0);
    // Lua lists count from 1, so modes[0] goes to place 1. lua_rawseti pops the name again, which
    // leaves the list on top as the result.
    for (std::size_t i = 0; i < modes.size(); ++i) {
        lua_pushlstring(L, modes[i].data(), modes[i].size());
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

// Battle.Start(mode): true when the battle is asked for, false while one is.
int battleStart(lua_State* L)
{
    const std::string mode = checkText(L, 1, "Battle.Start: the mode");
    // An unknown mode is an error, while a launcher that does not take the request gives false.
    // The mode is tested before the launcher is asked for, so a misspelt mode is reported as such
    // even in a client that has no launcher.
    if (!BattleLauncher::IsMode(mode))
        throw ScriptError("Battle.Start: no battle mode is named \"" + mode + "\"");
    lua_pushboolean(L, launcher("Battle.Start")->RequestBattle(mode));
    return 1;
}

// Battle.LastOutcome(): {mode, ended, win, seconds}, nil before the first battle
// and while a battle asked for has not yet run.
int battleLastOutcome(lua_State* L)
{
    const std::optional<BattleLauncher::Outcome> outcome = launcher("Battle.LastOutcome")->LastOutcome();
    // Having no outcome is a normal answer and gives nil; only a missing launcher raises an error,
    // in the line above.
    if (!outcome) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, 0, 4);
    pushText(L, outcome->mode);
    lua_setfield(L, -2, "mode");
    lua_pushboolean(L, outcome->ended);
    lua_setfield(L, -2, "ended");
    lua_pushboolean(L, outcome->win);
    lua_setfield(L, -2, "win");
    lua_pushnumber(L, outcome->seconds);
    lua_setfield(L, -2, "seconds");
    return 1;
}

// Battle.Players(mode): the seats, each {PlayerId, NickName, team, local, cards = {card ids}}.
int battlePlayers(lua_State* L)
{
    const std::string mode = checkText(L, 1, "Battle.Players: the mode");
    if (!BattleLauncher::IsMode(mode))
        throw ScriptError("Battle.Players: no battle mode is named \"" + mode + "\"");
    const std::vector<BattleLauncher::Seat> seats = launcher("Battle.Players")->Seats(mode);
    lua_createtable(L, static_cast<int>(seats.size()), 0);
    // Up to three tables lie on the stack here: the list of seats, the seat and its cards. Every
    // -2 means the table just below the value on top, so each inner table must be finished and
    // stored before the next one is begun.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const BattleLauncher::Seat& seat = seats[i];
        lua_createtable(L, 0, 5);
        lua_pushinteger(L, seat.playerId);
        lua_setfield(L, -2, "PlayerId");
        pushText(L, seat.nickName);
        lua_setfield(L, -2, "NickName");
        lua_pushinteger(L, seat.team);
        lua_setfield(L, -2, "team");
        lua_pushboolean(L, seat.local);
        lua_setfield(L, -2, "local");
        lua_createtable(L, static_cast<int>(seat.cards.size()), 0);
        for (std::size_t c = 0; c < seat.cards.size(); ++c) {
            lua_pushinteger(L, seat.cards[c]);
            lua_rawseti(L, -2, static_cast<lua_Integer>(c + 1));
        }
        // Moves the filled card list into the seat; the line after the loop's last field then
        // moves the seat into the list. A seat without cards gets an empty table and not nil, so
        // scripts can loop over it unchecked.
        lua_setfield(L, -2, "cards");
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

void openBattle(lua_State* L)
{
    // Modes asks no launcher and works in every client. The other three need one and raise an
    // error where none is installed.
    static const luaL_Reg battle[] = {{"Modes", guarded<battleModes>},
                                      {"Players", guarded<battlePlayers>},
                                      {"Start", guarded<battleStart>},
                                      {"LastOutcome", guarded<battleLastOutcome>},
                                      {}};
    luaL_newlib(L, battle);
    lua_setglobal(L, "Battle");
}

// A card text of the current locale's table "cardname" or "carddesc" as the
// lookup gave it; none when the locale lacks it (no text or the empty one),
// logged once per locale, table and card, however often a screen asks.
std::optional<std::string> cardText(std::optional<std::string> text, const std::string& table, std::int32_t id)
{
    if (text && !text->empty())
        return text;
    // Lives for the whole run and gains at most one entry for each locale, table and card.
    static std::set<std::string> s_missing;
    const std::string key = LocaleManager::CurrentLocale + " " + table + " " + std::to_string(id);
    // insert tells whether the key is new, so the warning is logged the first time only. The
    // locale is part of the key: a card reported in one locale is reported again, once, after a
    // switch to another that lacks it too.
    if (s_missing.insert(key).second)
        EngineTools::LogWarning("the locale " + LocaleManager::CurrentLocale + " has no " + table + " for card " +
                                std::to_string(id));
    return std::nullopt;
}

// Cards.Info(id): {id, name, desc, energy, type, unit} of the card table's
// card (unit: the id of the unit of the same id, nil when it has none;
// desc: nil when the locale has none); nil for a card the table lacks.
int cardsInfo(lua_State* L)
{
    const auto id = static_cast<std::int32_t>(checkInteger(L, 1, "Cards.Info: the card id"));
    const std::shared_ptr<const HotFix_Common::CardBase> card = HotFix_Common::CardManager::Instance().getCardById(id);
    // An unknown card gives nil and no error, so a script can use Cards.Info to test whether an id
    // exists. Nothing has been pushed yet at this point.
    if (!card) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, 0, 6);
    lua_pushinteger(L, card->m_nCardId);
    lua_setfield(L, -2, "id");
    // A card the locale tables do not name shows its id.
    pushText(L, cardText(card->cardName(), LocaleManager::CARD_NAME, id).value_or(std::to_string(id)));
    lua_setfield(L, -2, "name");
    // The field is set only when there is a text; a field never set reads as nil in Lua. The name,
    // in contrast, is always set, since it falls back to the id: card 12 without a name is called
    // "12".
    if (const std::optional<std::string> desc =
            cardText(LocaleManager::GetStringById(LocaleManager::CARD_DESC, "", std::to_string(id)),
                     LocaleManager::CARD_DESC, id)) {
        pushText(L, *desc);
        lua_setfield(L, -2, "desc");
    }
    lua_pushinteger(L, card->m_nCardEnergy);
    lua_setfield(L, -2, "energy");
    lua_pushinteger(L, static_cast<lua_Integer>(card->m_cardType));
    lua_setfield(L, -2, "type");
    // The unit is looked up under the card's own id, so the field holds either that same number or
    // nothing. It tells a script that card 7 has a unit 7 and adds no second id.
    if (HotFix_Common::UnitManager::Instance().getUnitBaseById(card->m_nCardId)) {
        lua_pushinteger(L, card->m_nCardId);
        lua_setfield(L, -2, "unit");
    }
    return 1;
}

void openCards(lua_State* L)
{
    static const luaL_Reg cards[] = {{"Info", guarded<cardsInfo>}, {}};
    luaL_newlib(L, cards);
    lua_setglobal(L, "Cards");
}

} // namespace

// The only function here that other code can reach. "Engine.GameObject" and "Engine.Component" are
// names of bindings whose open functions add handle methods; the globals are made by the others.
// The alert and lobby bindings register themselves with the same domain.
void LuaBindings::Register(LuaInterpreterDomain& domain)
{
    domain.registerBinding("Engine", openEngine);
    domain.registerBinding("Engine.GameObject", openGameObject);
    domain.registerBinding("Engine.Component", openComponents);
    domain.registerBinding("EngineTools", openEngineTools);
    domain.registerBinding("VersionConfig", openVersionConfig);
    domain.registerBinding("Locale", openLocale);
    domain.registerBinding("Battle", openBattle);
    domain.registerBinding("Cards", openCards);
    AlertBindings::Register(domain);
    LobbyBindings::Register(domain);
    domain.registerBinding("NativeMethods", NativeMethods::Open);
}

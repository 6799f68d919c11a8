#pragma once
// The bindings of native classes the hot-fix assembly calls directly, one
// registration per class, grown as the hot-fix screens need them:
//   Engine.GameObject.New(name [, parent]), Engine.GameObject.Find(name),
//   Engine.Screen.Width(), Engine.Screen.Height(), Engine.Time.time(),
//   Engine.Time.deltaTime(), Engine.IsMainThread(),
//   Engine.Instantiate(bundle, template, f) (f gets the new top object, or
//   nil when the template could not be loaded, on a later frame; an error f
//   raises is logged);
//   scene objects: GetName, SetName, GetActive, SetActive, GetParent,
//   GetChild(i), GetChildCount, FindChild(name), Destroy, GetInstanceID,
//   SetPosition(x, y, z), SetRotation(x, y, z) (world, euler degrees);
//   components: GetGameObject, GetEnabled, SetEnabled, Destroy;
//   RectTransform: SetAnchors, SetSizeDelta, SetAnchoredPosition, SetPivot;
//   Text: GetText, SetText, SetFontSize, SetColor, SetAlignment;
//   graphics (Image, Text, ...): SetColor; Image: LoadSprite(bundle, name); Camera: SetBackgroundColor,
//   SetOrthographic, SetOrthographicSize, SetCullingMask(layer, ...),
//   SetDepth, DrawInto(rawImage, width, height) (a render texture of that
//   size, the camera's target and the image's picture); CardInfoBattleView: SetBattleString(text) (a bad string or
//   a preview while a battle runs is a script error), GetState(); CanvasScaler: GetMatchWidthOrHeight,
//   SetReferenceResolution(w, h) (scales with the screen from then on);
//   Canvas: SetSortingOrder; Scrollbar: SetHandleRect(rect); Button: AddClickListener(f) (an error f raises
//   is logged at the click), SetInteractable;
//   EngineTools.Log, EngineTools.LogError;
//   VersionConfig.app_version(), VersionConfig.res_version();
//   Locale.Text(table, catalog, id) (nil when the tables have none), Locale.Current(),
//   Locale.Use(code) (the settings' choice, its tables loaded; false for no such locale);
//   Battle.Modes(), Battle.Start(mode) (a mode of BattleLauncher::Modes(),
//   true when asked for), Battle.LastOutcome() ({mode, ended, win,
//   seconds} or nil), Battle.Players(mode) ({PlayerId, NickName, team,
//   local, cards} per seat);
//   Cards.Info(id) ({id, name, desc, energy, type, unit}, nil for no such card).
// Also registered here: the lobby, input field and animator bindings
// (LobbyBindings.h), the alert and network-error bindings (AlertBindings.h)
// and the methods layers above offer (NativeMethods.h).
// Scene objects and components are handles: using one whose object is gone
// raises "null reference".

#include "hotfix/Fwd.h"

namespace LuaBindings {

void Register(LuaInterpreterDomain& domain);

} // namespace LuaBindings

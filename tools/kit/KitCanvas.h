#pragma once
// A UI canvas template from its outline: one object per line, its depth by
// indentation, then its kind and settings.
//
//   BattleCanvas canvas
//     pnlSetup panel anchor=1,1 at=-16,-16 size=420,88
//       btnHelp button icon=battle_help at=-40,-44 size=72,72
//
// Kinds (each object gets the engine's RectTransform and is on the UI layer 5
// unless it says otherwise):
//   canvas    a screen overlay Canvas and a CanvasScaler (1920 x 1080)
//   panel     nothing more
//   image     an Image
//   button    an Image (its plate) and a Button, and a child "Image" for its
//             icon; "icon=<name>" names the icon, one of `icons`, or "plain"
//             leaves the icon out
//   text      a Text ("text=", "fontSize=", "align=" 0..8)
//   meshtext  a MeshText, the same settings as a text
//   slider    a Slider ("value=")
//   rawimage  a RawImage
// Settings: "anchor=x,y" (anchors and pivot), "stretch" (fills its parent),
// "at=x,y", "size=w,h", "color=#rrggbb[aa]", "hidden" (inactive), "layer=n"
// (instead of the UI layer); for an image "fill=v" or "fillv=v" (filled to v,
// across or upward).

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace Kit {

// The template of `text` (read from `file`), whose one top object must be
// named `name`; throws KitError at the first fault. Every button's icon must
// be in `icons`.
[[nodiscard]] nlohmann::json CanvasFromOutline(const std::string& text, const std::string& file,
                                               const std::string& name, const std::set<std::string>& icons);

} // namespace Kit

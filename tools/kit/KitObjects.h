#pragma once
// Scene object templates from an outline: one object per line, its depth by
// indentation, then its settings.
//
//   unit
//     Canvas canvas size=1.2,0.3 at=0,1,0
//       pnlSliderList panel size=1.2,0.3
//         sliderHp slider value=1 color=#3ad24a
//     MiniMapBox mesh=Quad color=#ffffff scale=0.3,0.3,0.3
//     HitPoint at=0,0.6,0
//
// The first word is the object's name; an optional second word gives a UI
// kind (canvas: a world-space Canvas; panel; image; text; slider, which gets
// a "Fill" image child; joystick, an on-screen joystick of half its width),
// which also gives the object a RectTransform and the
// UI layer 5. Settings:
//   at=x,y,z  scale=x,y,z  layer=n  hidden  body (a kinematic Rigidbody)
//   mesh=Quad|Plane|Cube  color=#rrggbb[aa] (of the mesh, image, text or
//   slider fill)  order=n (the mesh's or the line's sorting order)
//   size=w,h  anchor=x,y (UI)  text="..."  fontSize=n  value=v
//   decal=w,z (a ground decal of that size, in the object's colour)
//   line=width (a world-space line, in the object's colour)
//   script=Name (a component "HotFix_Common.Name" of the battle scene)
//   component=Name (a component registered under Name as it stands: the
//   shell's scripts, which have no namespace)
//   Name.field=value (a field of that script or component, or of the body as
//   body.field=value: true, false, a number, numbers "a,b,c" or text)
//   burst=count,lifetime,speed,size[,radius] (a particle system of one
//   burst in color=, fading out, started by whoever plays it)
//   plays=path[,path...] (an AnimationPlay playing those particle systems,
//   "." for this object: what the skill views start)
//   sparks=#rrggbb[aa] (a burst of sparks, played when started, that puts
//   its object away when it is over)

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Kit {

// The templates of `text` (read from `file`): one per top object, by name;
// throws KitError at the first fault.
[[nodiscard]] std::vector<nlohmann::json> ObjectsFromOutline(const std::string& text, const std::string& file);

} // namespace Kit

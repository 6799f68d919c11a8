#pragma once
// Unit figures: 2D skeletons with their atlas, in the engine's skeleton
// format, made from parts painted with the icon shapes (KitIcons.h).
//
//   figure footman 140 190 walk
//     bone body root 0 70
//     bone arm body 24 40
//     part torso body 0 10 56 70
//       rect 0 0 56 70 team
//       circle 28 20 10 #ffffff
//
// A "figure" line gives the name, the size of its box in skeleton units (one
// pixel of the atlas each; the client reads skeletons at 0.01 world units a
// unit), and how it moves: walk (legs), fly (hovers), still (structures and
// boxes). Then, in any order:
//   bone <name> <parent> <x> <y>      y up from the feet; "root" exists
//   part <name> <bone> <cx> <cy> <w> <h> [hidden]
//                                      a slot of that name drawing a w x h
//                                      image centred at (cx, cy) of the bone;
//                                      parts draw in the order given; the
//                                      shapes below a part paint its image;
//                                      a hidden part draws only in the state
//                                      animations that show it
//   light                             the figure also gets "<name>-light",
//                                      the glow a hero holds a card with
//   length <animation> <seconds>      that animation lasts so long (its
//                                      keys stretched with it; default 0.8 s,
//                                      run 0.5, hit 0.3, spawn 0.4)
//   event <animation> <seconds> <name> [integer]
//                                      an animation event (the skill views
//                                      listen for "loop")
//   state <animation> <tint> [<hidden part> ...]
//                                      a further animation (1 s, looping):
//                                      the figure stands as in "stand", every
//                                      part tinted #rrggbb[aa], the hidden
//                                      parts named shown and the others
//                                      empty; a bone "flag" waves in it
// In shapes the colours "team" and "team-dark" are the side's colours. Every
// figure has the skins "blue" and "red" (and "purple", the neutral side;
// "default" is blue) and every animation a unit view plays (kAnimations);
// the animations move the bones named body, head, arm, hand, leg1, leg2, lid
// and top where the figure has them; a figure with the bone "guang-1" also
// gets the animation "guang-1", a pulse of that bone.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Kit {

inline const std::vector<std::string> kAnimations = {
    "stand", "run",       "yun",       "die",       "die1",  "attack1", "skill0",  "skill1", "skill2",
    "hit",   "attack3-1", "attack3-2", "attack3-3", "spawn", "open",    "huadong", "idle",   "attack"};
inline const std::vector<std::string> kSkins = {"blue", "red", "purple"};

struct Figure {
    std::string name;
    nlohmann::json skeleton; // the skeleton's JSON; its atlas names "<name>.png"
    std::string png;         // the atlas image
};

// The figures of `text` (read from `file`), lights included; throws KitError
// at the first fault.
[[nodiscard]] std::vector<Figure> FiguresFromText(const std::string& text, const std::string& file);

// The skin table (data/kit/units/skins.txt): which skeletons are made of
// which figure, by the name the client loads them by:
//   <name> <figure> <bundle folder>
// e.g. "map_tower tower ani/soldiers"; names may repeat across folders.
struct SkinEntry {
    std::string where;
    std::string name;
    std::string figure;
    std::string folder;
};
[[nodiscard]] std::vector<SkinEntry> SkinsFromText(const std::string& text, const std::string& file);

// The same figure under another name (its atlas renamed with it).
[[nodiscard]] Figure Renamed(const Figure& figure, const std::string& name);

} // namespace Kit

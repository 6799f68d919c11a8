/*
 * Compiles text descriptions of unit figures into a JSON skeleton and one atlas image each.
 * FiguresFromText reads all lines into Source records first, then checks and builds them, because
 * some rules need the whole figure. Build paints each part once per side, packs the images, and
 * writes bones, slots, skins and the animations that Animations generates from fixed tables. Names
 * tie these pieces together: a part's name is its slot, its attachment and the first half of its
 * region names. SkinsFromText and Renamed serve the later step that gives a finished figure its
 * file names.
 */
#include "KitFigures.h"

#include "KitIcons.h"
#include "KitText.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>

namespace Kit {

namespace {

// A colour variant of a figure. The words team and team-dark in a shape are replaced by these two
// colours; skin names the skeleton's skin and ends the names of its regions.
struct Side {
    const char* skin;
    const char* team;
    const char* dark;
};
const Side kSides[] = {{"blue", "#2f6fe0", "#1c3f8a"}, {"red", "#e0392f", "#8a1f1c"}, {"purple", "#8a3fd0", "#4f1f80"}};

// One painted piece of a figure, attached to bone at the offset cx, cy. Its shapes stay as
// unparsed lines, since the icon painter reads them only in Build.
struct Part {
    std::string where;
    std::string name;
    std::string bone;
    double cx = 0, cy = 0;
    int w = 0, h = 0;
    bool hidden = false; // shown only by the state animations that name it
    std::vector<Line> shapes;
};

// A further animation of a figure that shows one state of it (a stage
// tower locked, open or cleared): the standing motion, every part tinted,
// some hidden parts shown.
struct State {
    std::string name;
    std::array<double, 4> tint{1, 1, 1, 1};
    std::set<std::string> shown;
};

// A figure as read, before anything is built. boneNames starts with "root", so that bone may be
// used without a declaration and cannot be declared again; bones holds only the declared ones, and
// Build puts the root in front of them.
struct Source {
    std::string where;
    std::string name;
    int width = 0, height = 0;
    std::string motion;
    bool light = false;
    nlohmann::json bones = nlohmann::json::array();
    std::set<std::string> boneNames{"root"};
    std::vector<Part> parts;
    std::map<std::string, double> lengths;        // animation -> seconds
    std::map<std::string, nlohmann::json> events; // animation -> [[t, name, int], ...]
    // Where each event was given, to check it against its animation's length
    // once every line of the figure (a "length" may follow) is read.
    struct EventLine {
        std::string where;
        std::string animation;
        double at = 0.0;
    };
    std::vector<EventLine> eventLines;
    std::vector<State> states;
};

// The length of an animation before a "length" line changes it.
double DefaultLength(const std::string& animation)
{
    return animation == "run" || animation == "attack3-1" ? 0.5
        : animation == "hit"                              ? 0.3
        : animation == "spawn"                            ? 0.4
                                                          : 0.8;
}

// Timelines: [[t, v...], ...].
using Keys = std::vector<std::vector<double>>;

struct Anim {
    nlohmann::json bones = nlohmann::json::object();
    nlohmann::json slots = nlohmann::json::object();
    // Ignores bones the figure lacks. That lets the tables in Animations name arm, leg1, top or
    // lid for every figure, each taking just the tracks that fit. A second call with the same bone
    // and kind replaces the first.
    void bone(const Source& s, const std::string& name, const char* kind, const Keys& keys)
    {
        if (s.boneNames.count(name) != 0)
            bones[name][kind] = keys;
    }
};

// Every animation a unit view plays, from the bones the figure has.
nlohmann::json Animations(const Source& s)
{
    const double h = s.height;
    const bool fly = s.motion == "fly";
    const bool still = s.motion == "still";
    // One entry per name, made on first use by operator[]. An entry reaches the result only if
    // names lists it, and a listed name without an entry becomes an empty one that gets a root
    // track below.
    std::map<std::string, Anim> a;
    // Standing: a slow breath, a hover for flyers, a pulse for structures.
    a["stand"].bone(s, "body", "translate", {{0, 0, 0}, {0.5, 0, fly ? 8.0 : 2.0}, {1, 0, 0}});
    a["stand"].bone(s, "top", "scale", {{0, 1, 1}, {0.5, 1.04, 1.04}, {1, 1, 1}});
    a["stand"].bone(s, "head", "rotate", {{0, 0}, {0.5, 3}, {1, 0}});
    // Running: bobbing body, swinging legs and arms.
    a["run"].bone(s, "body", "translate", {{0, 0, 0}, {0.125, 0, 6}, {0.25, 0, 0}, {0.375, 0, 6}, {0.5, 0, 0}});
    a["run"].bone(s, "body", "rotate", {{0, -4}, {0.25, -6}, {0.5, -4}});
    // The legs swing in opposite phase, and each run track ends on the value it starts with, so
    // the cycle repeats without a jump.
    a["run"].bone(s, "leg1", "rotate", {{0, 25}, {0.25, -25}, {0.5, 25}});
    a["run"].bone(s, "leg2", "rotate", {{0, -25}, {0.25, 25}, {0.5, -25}});
    a["run"].bone(s, "arm", "rotate", {{0, -15}, {0.25, 15}, {0.5, -15}});
    a["run"].bone(s, "hand", "rotate", {{0, 15}, {0.25, -15}, {0.5, 15}});
    if (still)
        a["run"].bone(s, "top", "scale", {{0, 1, 1}, {0.25, 1.05, 0.95}, {0.5, 1, 1}});
    // Stunned: the head and body reel.
    a["yun"].bone(s, "head", "rotate", {{0, -15}, {0.4, 15}, {0.8, -15}});
    a["yun"].bone(s, "body", "rotate", {{0, -6}, {0.4, 6}, {0.8, -6}});
    a["yun"].bone(s, "top", "rotate", {{0, -4}, {0.4, 4}, {0.8, -4}});
    // Dying: the figure topples (structures sink) and fades.
    for (const char* die : {"die", "die1"}) {
        // Both names get the same tracks. The reference stays valid while other entries are added,
        // since a std::map does not move its elements.
        Anim& d = a[die];
        if (still)
            d.bone(s, "root", "scale", {{0, 1, 1}, {0.8, 1.1, 0.2}});
        else
            d.bone(s, "body", "rotate", {{0, 0}, {0.4, 80}, {0.8, 90}});
        // The body also drops, deeper for a flyer: at a height of 120 by 40 units, otherwise by
        // 20.
        d.bone(s, "body", "translate", {{0, 0, 0}, {0.8, 0, fly ? -h / 3.0 : -h / 6.0}});
        // Each part keeps its full colour until 0.4, then its alpha falls to 0 by 0.8.
        for (const Part& p : s.parts)
            d.slots[p.name]["color"] = Keys{{0, 1, 1, 1, 1}, {0.4, 1, 1, 1, 1}, {0.8, 1, 1, 1, 0}};
    }
    // Attacks and skills: wind up, strike, back.
    a["attack1"].bone(s, "arm", "rotate", {{0, 0}, {0.2, 70}, {0.35, -80}, {0.6, 0}});
    a["attack1"].bone(s, "body", "translate", {{0, 0, 0}, {0.35, 8, 0}, {0.6, 0, 0}});
    a["attack1"].bone(s, "top", "scale", {{0, 1, 1}, {0.2, 0.9, 1.1}, {0.35, 1.1, 0.9}, {0.6, 1, 1}});
    a["skill0"].bone(s, "body", "scale", {{0, 1, 1}, {0.4, 1.2, 1.2}, {0.8, 1, 1}});
    a["skill0"].bone(s, "arm", "rotate", {{0, 0}, {0.3, 130}, {0.5, 130}, {0.8, 0}});
    // Cancels the arm's turn of 130 degrees where the hand is a child of the arm, so the hand
    // keeps its direction.
    a["skill0"].bone(s, "hand", "rotate", {{0, 0}, {0.3, -130}, {0.5, -130}, {0.8, 0}});
    a["skill0"].bone(s, "top", "scale", {{0, 1, 1}, {0.4, 1.2, 1.2}, {0.8, 1, 1}});
    a["skill1"].bone(s, "body", "translate", {{0, 0, 0}, {0.3, 0, 30}, {0.5, 0, 30}, {0.8, 0, 0}});
    a["skill1"].bone(s, "arm", "rotate", {{0, 0}, {0.3, 160}, {0.5, -60}, {0.8, 0}});
    a["skill1"].bone(s, "top", "scale", {{0, 1, 1}, {0.3, 0.9, 1.15}, {0.55, 1.15, 0.9}, {0.8, 1, 1}});
    a["skill2"].bone(s, "body", "rotate", {{0, 0}, {0.2, -20}, {0.5, 20}, {0.8, 0}});
    a["skill2"].bone(s, "arm", "rotate", {{0, 0}, {0.3, -120}, {0.5, 60}, {0.8, 0}});
    a["skill2"].bone(s, "top", "rotate", {{0, 0}, {0.4, 180}, {0.8, 360}});
    // Hit: a short flinch.
    a["hit"].bone(s, "body", "translate", {{0, 0, 0}, {0.1, -8, 0}, {0.3, 0, 0}});
    a["hit"].bone(s, "root", "scale", {{0, 1, 1}, {0.1, 0.95, 1.05}, {0.3, 1, 1}});
    // Holding a card up, holding it, throwing it (played on a second track).
    a["attack3-1"].bone(s, "hand", "rotate", {{0, 0}, {0.2, 150}});
    // These three join up: the hand ends the first at 150, starts and ends the second there and
    // starts the third from it. A change to that angle has to be made in all three.
    a["attack3-2"].bone(s, "hand", "rotate", {{0, 150}, {0.3, 140}, {0.6, 150}});
    a["attack3-3"].bone(s, "hand", "rotate", {{0, 150}, {0.15, -40}, {0.3, 0}});
    // Entering the battle: rises out of the ground.
    a["spawn"].bone(s, "root", "scale", {{0, 0.2, 0.2}, {0.3, 1.1, 1.1}, {0.4, 1, 1}});
    // A box opening: the lid flies off; any other figure bursts.
    a["open"].bone(s, "lid", "rotate", {{0, 0}, {0.3, 70}, {0.6, 110}});
    a["open"].bone(s, "lid", "translate", {{0, 0, 0}, {0.3, 10, 30}, {0.6, 20, 20}});
    a["open"].bone(s, "body", "scale", {{0, 1, 1}, {0.3, 1.15, 0.85}, {0.6, 1, 1}});
    // The arsenal tower's start: the figure slides into place.
    a["huadong"].bone(s, "root", "translate", {{0, -h / 2, 0}, {0.6, 10, 0}, {0.8, 0, 0}});
    // The names of older content.
    a["idle"] = a["stand"];
    // A copy taken at this point: keys added to attack1 further down would not reach it.
    a["attack"] = a["attack1"];

    // The glow on the bone "guang-1" pulses (the hero's light plays it looping).
    std::vector<std::string> names = kAnimations;
    if (s.boneNames.count("guang-1") != 0) {
        a["guang-1"].bone(s, "guang-1", "scale", {{0, 0.8, 0.8}, {0.3, 1.2, 1.2}, {0.6, 0.8, 0.8}});
        names.push_back("guang-1");
    }

    // The state animations stand, tinted, with their hidden parts shown and
    // every other hidden part emptied (a track switched from another state
    // keeps no part of it); a bone "flag" waves.
    for (const State& state : s.states) {
        Anim& anim = a[state.name];
        anim = a["stand"];
        anim.bone(s, "flag", "rotate", {{0, -6}, {0.5, 6}, {1, -6}});
        for (const Part& p : s.parts) {
            const auto& t = state.tint;
            anim.slots[p.name]["color"] = Keys{{0, t[0], t[1], t[2], t[3]}};
            if (p.hidden)
                anim.slots[p.name]["attachment"] = nlohmann::json::array(
                    {nlohmann::json::array({0, state.shown.count(p.name) != 0 ? nlohmann::json(p.name) : nullptr})});
        }
        names.push_back(state.name);
    }

    nlohmann::json out = nlohmann::json::object();
    for (const std::string& name : names) {
        Anim& anim = a[name];
        nlohmann::json j = nlohmann::json::object();
        // Every animation keys the root, so none is empty and its length is set.
        if (!anim.bones.contains("root"))
            anim.bones["root"]["translate"] = Keys{{0, 0, 0}};
        j["bones"] = anim.bones;
        if (!anim.slots.empty())
            j["slots"] = anim.slots;
        const bool state =
            std::any_of(s.states.begin(), s.states.end(), [&](const State& t) { return t.name == name; });
        // State animations are copies of the standing tracks, whose last key lies at 1. Their
        // length is fixed, since a length line accepts only names from kAnimations.
        const double duration = state ? 1.0 : DefaultLength(name);
        j["duration"] = duration;
        // A longer (or shorter) length stretches every key with it.
        if (const auto it = s.lengths.find(name); it != s.lengths.end()) {
            // With "length run 1", k is 1 / 0.5 = 2 and the key at 0.25 moves to 0.5. Element 0 of
            // a key is its time in bone, colour and attachment tracks alike, so the same loop
            // suits them all.
            const double k = it->second / duration;
            for (auto& [bone, kinds] : j["bones"].items())
                for (auto& [kind, keys] : kinds.items())
                    for (auto& key : keys)
                        key[0] = key[0].get<double>() * k;
            if (j.contains("slots"))
                for (auto& [slot, kinds] : j["slots"].items())
                    for (auto& [kind, keys] : kinds.items())
                        for (auto& key : keys)
                            key[0] = key[0].get<double>() * k;
            j["duration"] = it->second;
        }
        // Events are not stretched: their times are given in seconds of the final length, which is
        // what FiguresFromText checks them against.
        if (const auto it = s.events.find(name); it != s.events.end())
            j["events"] = it->second;
        out[name] = std::move(j);
    }
    return out;
}

// Rebuilds the shape's line with the side's colours in place of the two team words. The two
// leading spaces indent it below its icon line. For blue, "circle 24 24 22 team" becomes "circle
// 24 24 22 #2f6fe0".
std::string Recoloured(const Line& shape, const Side& side)
{
    std::string text = " ";
    for (const std::string& word : shape.words) {
        text += ' ';
        text += word == "team" ? side.team : word == "team-dark" ? side.dark : word;
    }
    return text + "\n";
}

// Packs the parts of every side into one atlas and writes the skeleton.
Figure Build(const Source& s, const std::string& file)
{
    // The images: one per part and side, painted by the icon painter.
    std::string icons;
    for (const Side& side : kSides)
        for (const Part& p : s.parts) {
            // A part "body" gives body-blue, body-red and body-purple. The skins further down
            // build the same names to find their regions, so the two spellings must stay alike.
            icons += "icon " + p.name + "-" + side.skin + " " + std::to_string(p.w) + " " + std::to_string(p.h) + "\n";
            for (const Line& shape : p.shapes)
                icons += Recoloured(shape, side);
        }
    std::vector<Icon> images;
    try {
        images = IconsFromText(icons, file);
    } catch (const KitError& e) {
        // The painter's line numbers are of the generated text: name the figure instead.
        throw KitError(s.where + ": figure \"" + s.name + "\": " + e.what());
    }
    // Shelf packing, one pixel apart.
    int width = 256;
    // The atlas is at least 256 wide, or as wide as the widest image plus a pixel on either side,
    // so each image fits a row by itself.
    for (const Icon& i : images)
        width = std::max(width, i.width + 2);
    std::vector<std::array<int, 2>> at;
    // x and y are the place of the next image, row the height of the tallest one on the current
    // shelf. Take a width of 256 and images of 100x60, 100x60 and 80x40: the first two start at x
    // 1 and 102, then 203 + 80 + 1 exceeds 256, so the third opens a shelf at 1, 62. The atlas
    // becomes 62 + 40 + 1 = 103 high.
    int x = 1, y = 1, row = 0;
    for (const Icon& i : images) {
        if (x + i.width + 1 > width) {
            x = 1;
            y += row + 1;
            row = 0;
        }
        at.push_back({x, y});
        x += i.width + 1;
        row = std::max(row, i.height);
    }
    Icon atlas;
    atlas.name = s.name;
    atlas.width = width;
    atlas.height = y + row + 1;
    // Tested before the pixel buffer is allocated. Each part counts three times towards the
    // height, once per side.
    if (atlas.height > 2048)
        throw KitError(s.where + ": figure \"" + s.name + "\" needs an atlas over 2048 pixels high");
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    // Region name to [x, y, width, height]. In the example above the third image lies 62 from the
    // top, and its region's y is 103 - 62 - 40 = 1.
    nlohmann::json regions = nlohmann::json::object();
    for (std::size_t k = 0; k < images.size(); ++k) {
        const Icon& i = images[k];
        for (int py = 0; py < i.height; ++py)
            std::copy_n(&i.rgba[static_cast<std::size_t>(py) * i.width * 4], static_cast<std::size_t>(i.width) * 4,
                        &atlas.rgba[(static_cast<std::size_t>(at[k][1] + py) * atlas.width + at[k][0]) * 4]);
        // Textures keep their rows bottom to top: a region's y counts from the bottom.
        regions[i.name] = {at[k][0], atlas.height - at[k][1] - i.height, i.width, i.height};
    }

    nlohmann::json skeleton = {{"name", s.name}};
    skeleton["atlas"] = {
        {"texture", s.name + ".png"}, {"width", atlas.width}, {"height", atlas.height}, {"regions", regions}};
    skeleton["bones"] = nlohmann::json::array({{{"name", "root"}}});
    for (const nlohmann::json& b : s.bones)
        skeleton["bones"].push_back(b);
    nlohmann::json slots = nlohmann::json::array();
    for (const Part& p : s.parts)
        slots.push_back({{"name", p.name}, {"bone", p.bone}, {"attachment", p.hidden ? std::string() : p.name}});
    skeleton["slots"] = slots;
    nlohmann::json skins = nlohmann::json::object();
    // Every skin uses the same slot and attachment names and differs only in the region, so one
    // set of animations serves all sides.
    for (const Side& side : kSides) {
        nlohmann::json skin = nlohmann::json::object();
        for (const Part& p : s.parts)
            skin[p.name][p.name] = {
                {"region", p.name + "-" + side.skin}, {"x", p.cx}, {"y", p.cy}, {"width", p.w}, {"height", p.h}};
        skins[side.skin] = skin;
    }
    skins["default"] = skins["blue"];
    skeleton["skins"] = skins;
    if (!s.events.empty()) {
        // Declares each event name once, with 0 as its integer; a name used by several keys falls
        // together into one member.
        nlohmann::json names = nlohmann::json::object();
        for (const auto& [animation, keys] : s.events)
            for (const auto& key : keys)
                names[key[1].get<std::string>()] = {{"int", 0}};
        skeleton["events"] = names;
    }
    skeleton["animations"] = Animations(s);
    return {s.name, std::move(skeleton), EncodePng(atlas)};
}

// The glow a hero holds a card with: one slot on the bone "guang-1", its
// animation "guang-1" pulsing.
Source Light(const Source& hero)
{
    // Made in memory rather than parsed, so it passes by the checks of FiguresFromText, such as
    // the need for a bone "body". It is returned as a figure of its own, and Generate therefore
    // expects a line in skins.txt for the hero's name with "-light" added.
    Source light;
    light.where = hero.where;
    light.name = hero.name + "-light";
    light.width = light.height = 48;
    light.motion = "still";
    light.bones.push_back({{"name", "guang-1"}, {"parent", "root"}});
    light.boneNames.insert("guang-1");
    Part glow;
    glow.where = hero.where;
    glow.name = "glow";
    glow.bone = "guang-1";
    glow.w = glow.h = 48;
    // The circles shrink from radius 22 to 7 while their alpha rises from 0x40 to 0xff. The depth
    // ReadLines finds here does not matter, since Recoloured writes its own indentation.
    for (const char* shape : {"circle 24 24 22 #fff4a040", "circle 24 24 14 #fff2a0a0", "circle 24 24 7 #ffffffff"})
        glow.shapes.push_back(ReadLines(shape, hero.where)[0]);
    light.parts.push_back(glow);
    return light;
}

} // namespace

// Depth 0 opens a figure, depth 1 describes it and depth 2 adds a shape to the last part. Bones
// and parts must stand above the lines that refer to them, so they are checked while reading;
// event times wait until all lines are read. Figures come back in the order of the text, each
// light right after its hero.
std::vector<Figure> FiguresFromText(const std::string& text, const std::string& file)
{
    std::vector<Source> sources;
    std::set<std::string> names;
    for (const Line& line : ReadLines(text, file)) {
        const std::string& word = line.words[0];
        if (line.depth == 0) {
            if (word != "figure" || line.words.size() != 5)
                Fail(line, "expected \"figure <name> <width> <height> walk|fly|still\"");
            Source s;
            s.where = line.where;
            s.name = line.words[1];
            if (s.name.find_first_of("/\\. ") != std::string::npos)
                Fail(line, "\"" + s.name + "\" is no plain file name");
            if (!names.insert(s.name).second)
                Fail(line, "a second figure \"" + s.name + "\"");
            s.width = WholeNumber(line, line.words[2]);
            s.height = WholeNumber(line, line.words[3]);
            if (s.width < 8 || s.width > 512 || s.height < 8 || s.height > 512)
                Fail(line, "a figure's box is 8 to 512 units on each side");
            s.motion = line.words[4];
            if (s.motion != "walk" && s.motion != "fly" && s.motion != "still")
                Fail(line, "\"" + s.motion + "\" is not walk, fly or still");
            sources.push_back(std::move(s));
            continue;
        }
        if (sources.empty())
            Fail(line, "a line before the first figure");
        // Fetched anew for each line, because adding a figure can move the earlier ones in the
        // vector.
        Source& s = sources.back();
        if (line.depth == 2) {
            if (s.parts.empty())
                Fail(line, "a shape belongs below a part");
            s.parts.back().shapes.push_back(line);
            continue;
        }
        if (line.depth != 1)
            Fail(line, "indented too deep");
        if (word == "bone") {
            if (line.words.size() != 5)
                Fail(line, "expected \"bone <name> <parent> <x> <y>\"");
            // A parent must stand above its child. That rules out cycles and gives Build the bones
            // in an order where parents come first.
            if (s.boneNames.count(line.words[2]) == 0)
                Fail(line, "parent \"" + line.words[2] + "\" is no earlier bone");
            if (!s.boneNames.insert(line.words[1]).second)
                Fail(line, "a second bone \"" + line.words[1] + "\"");
            s.bones.push_back({{"name", line.words[1]},
                               {"parent", line.words[2]},
                               {"x", Number(line, line.words[3])},
                               {"y", Number(line, line.words[4])}});
        } else if (word == "part") {
            if (line.words.size() != 7 && !(line.words.size() == 8 && line.words[7] == "hidden"))
                Fail(line, "expected \"part <name> <bone> <cx> <cy> <w> <h> [hidden]\"");
            Part p;
            p.where = line.where;
            p.name = line.words[1];
            p.bone = line.words[2];
            if (s.boneNames.count(p.bone) == 0)
                Fail(line, "bone \"" + p.bone + "\" is not declared above");
            // Unique within the figure, because the name is also the key of the slot and the
            // attachment and part of the region names.
            for (const Part& other : s.parts)
                if (other.name == p.name)
                    Fail(line, "a second part \"" + p.name + "\"");
            p.cx = Number(line, line.words[3]);
            p.cy = Number(line, line.words[4]);
            p.w = WholeNumber(line, line.words[5]);
            p.h = WholeNumber(line, line.words[6]);
            p.hidden = line.words.size() == 8;
            s.parts.push_back(std::move(p));
        } else if (word == "length") {
            if (line.words.size() != 3)
                Fail(line, "expected \"length <animation> <seconds>\"");
            if (std::find(kAnimations.begin(), kAnimations.end(), line.words[1]) == kAnimations.end())
                Fail(line, "\"" + line.words[1] + "\" is no animation of a figure");
            const double seconds = Number(line, line.words[2]);
            // Written as a negated range so that a NaN, which fails every comparison, is refused
            // as well. Repeating the line for an animation replaces the earlier length.
            if (!(seconds > 0.05 && seconds <= 10.0))
                Fail(line, "an animation lasts more than 0.05 and up to 10 seconds");
            s.lengths[line.words[1]] = seconds;
        } else if (word == "event") {
            if (line.words.size() != 4 && line.words.size() != 5)
                Fail(line, "expected \"event <animation> <seconds> <name> [integer]\"");
            if (std::find(kAnimations.begin(), kAnimations.end(), line.words[1]) == kAnimations.end())
                Fail(line, "\"" + line.words[1] + "\" is no animation of a figure");
            const double at = Number(line, line.words[2]);
            // A first, loose limit; the real length is known only once the whole figure is read,
            // when eventLines is checked.
            if (!(at >= 0.0 && at <= 10.0))
                Fail(line, "an event lies 0 to 10 seconds into its animation");
            const int value = line.words.size() == 5 ? WholeNumber(line, line.words[4]) : 0;
            // The engine fires an animation's events by walking them in order:
            // one out of order would fire late or never.
            nlohmann::json& keys = s.events[line.words[1]];
            // A new entry is null, for which empty() holds, and the first push_back turns it into
            // an array. Equal times are accepted and keep the order of their lines.
            if (!keys.empty() && at < keys.back()[0].get<double>())
                Fail(line,
                     "the event at " + line.words[2] + " s of \"" + line.words[1] + "\" comes before the one above it");
            keys.push_back(nlohmann::json::array({at, line.words[3], value}));
            s.eventLines.push_back({line.where, line.words[1], at});
        } else if (word == "state") {
            if (line.words.size() < 3)
                Fail(line, "expected \"state <animation> <tint> [<hidden part> ...]\"");
            State state;
            state.name = line.words[1];
            // The name must be new, since Animations would otherwise overwrite the tracks already
            // made under it.
            const bool taken = std::find(kAnimations.begin(), kAnimations.end(), state.name) != kAnimations.end() ||
                state.name == "guang-1" ||
                std::any_of(s.states.begin(), s.states.end(), [&](const State& t) { return t.name == state.name; });
            if (taken)
                Fail(line, "\"" + state.name + "\" is an animation of the figure already");
            const std::array<std::uint8_t, 4> tint = Colour(line, line.words[2]);
            for (std::size_t c = 0; c < 4; ++c)
                state.tint[c] = tint[c] / 255.0;
            for (std::size_t w = 3; w < line.words.size(); ++w) {
                const auto it = std::find_if(s.parts.begin(), s.parts.end(),
                                             [&](const Part& p) { return p.name == line.words[w]; });
                // Only hidden parts may be listed, as the others carry their attachment from the
                // start. Their part lines must stand above the state line.
                if (it == s.parts.end() || !it->hidden)
                    Fail(line, "\"" + line.words[w] + "\" is no hidden part above");
                state.shown.insert(line.words[w]);
            }
            s.states.push_back(std::move(state));
        } else if (word == "light" && line.words.size() == 1) {
            if (s.boneNames.count("guang-1") == 0)
                Fail(line, "a figure with a light needs the bone \"guang-1\" above");
            s.light = true;
        } else {
            Fail(line, "expected bone, part, length, event, state or light");
        }
    }
    std::vector<Figure> figures;
    for (const Source& s : sources) {
        if (s.parts.empty())
            throw KitError(s.where + ": figure \"" + s.name + "\" has no parts");
        // The tables in Animations use the body for running, dying and more. Anim::bone would skip
        // a missing one without a word, so its lack is an error here.
        if (s.boneNames.count("body") == 0)
            throw KitError(s.where + ": figure \"" + s.name + "\" has no bone \"body\"");
        for (const Source::EventLine& e : s.eventLines) {
            const auto it = s.lengths.find(e.animation);
            const double length = it != s.lengths.end() ? it->second : DefaultLength(e.animation);
            // An event exactly at the end is accepted. One at 0.35 of "hit" is refused with the
            // default 0.3, but passes with "length hit 0.5".
            if (e.at > length) {
                std::ostringstream what;
                what << e.where << ": the event at " << e.at << " s lies beyond the " << length << " s of \""
                     << e.animation << "\"";
                throw KitError(what.str());
            }
        }
        figures.push_back(Build(s, file));
        if (s.light)
            figures.push_back(Build(Light(s), file));
    }
    return figures;
}

// Checks only the form of the lines; Generate checks that the figure exists and that no name is
// made twice in a folder.
std::vector<SkinEntry> SkinsFromText(const std::string& text, const std::string& file)
{
    std::vector<SkinEntry> skins;
    for (const Line& line : ReadLines(text, file)) {
        if (line.depth != 0 || line.words.size() != 3)
            Fail(line, "expected \"<name> <figure> <bundle folder>\"");
        SkinEntry e{line.where, line.words[0], line.words[1], line.words[2]};
        if (e.name.find_first_of("/\\ ") != std::string::npos || e.name.empty() || e.name[0] == '.')
            Fail(line, "\"" + e.name + "\" is no plain file name");
        // The folder is joined to the output path later, and in std::filesystem a leading "/"
        // would replace that path. ".." is refused wherever it appears, even inside a longer name.
        if (e.folder.find("..") != std::string::npos || e.folder[0] == '/' || e.folder.back() == '/')
            Fail(line, "\"" + e.folder + "\" is no folder below bundles/");
        skins.push_back(std::move(e));
    }
    return skins;
}

// Works on a deep copy, so one figure can be given many names. Regions, slots and skins keep
// theirs, as they are built from parts and sides, not from the figure's name; the image bytes are
// the same in every copy.
Figure Renamed(const Figure& figure, const std::string& name)
{
    Figure copy = figure;
    copy.name = name;
    copy.skeleton["name"] = name;
    copy.skeleton["atlas"]["texture"] = name + ".png";
    return copy;
}

} // namespace Kit

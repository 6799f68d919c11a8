/*
 * Parses a text of battle maps into entries, then joins one entry with its level and grid
 * templates into a finished level, all as JSON values in memory. MapsFromText judges a line by its
 * own words; CompleteLevel checks the entry against the grid, whose size and centre set the ground
 * and the measuring boxes. Faults throw, so a caller gets a whole result or none. FlagMeshes
 * stands apart from both and builds the flag shapes from fixed numbers.
 */
#include "KitMaps.h"

#include "KitText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Kit {

namespace {

// Each byte becomes a fraction of 255 rounded to three decimals: 79, 122, 58, 255 give 0.31,
// 0.478, 0.227, 1.
nlohmann::json Floats(const std::array<std::uint8_t, 4>& rgba)
{
    nlohmann::json colour = nlohmann::json::array();
    for (const std::uint8_t c : rgba)
        colour.push_back(std::round(static_cast<double>(c) / 255.0 * 1000.0) / 1000.0);
    return colour;
}

// The point (x, z) is the centre, and width and depth are full lengths: a 24 by 16 grid centred on
// the origin gives position 0, 0, 0 and scale 24, 1, 16.
nlohmann::json Box(const char* name, double x, double z, double width, double depth)
{
    return {{"name", name},
            {"position", {x, 0, z}},
            {"scale", {width, 1, depth}},
            {"components", {{{"type", "Engine.MeshRenderer"}, {"fields", {{"mesh", "Cube"}}}}}}};
}

} // namespace

// Settings after the three names may come in any order. A repeated follow= or ground= replaces the
// earlier one, while a repeated flags= adds to the list.
std::vector<MapEntry> MapsFromText(const std::string& text, const std::string& file)
{
    std::vector<MapEntry> maps;
    for (const Line& line : ReadLines(text, file)) {
        // Four words is the least a valid line can have: three names and the required follow=.
        // Indented lines are refused because maps do not nest.
        if (line.depth != 0 || line.words.size() < 4)
            Fail(line, "expected \"<bundle folder> <level template> <grid template> follow=<w>x<d> [ground=#rrggbb]\"");
        MapEntry entry;
        entry.where = line.where;
        entry.folder = line.words[0];
        entry.level = line.words[1];
        entry.grid = line.words[2];
        bool follow = false;
        for (std::size_t i = 3; i < line.words.size(); ++i) {
            const std::string& word = line.words[i];
            if (word.rfind("follow=", 0) == 0) {
                const std::string value = word.substr(7);
                // The first x splits the value, so follow=10x6 gives width 10 and depth 6.
                const std::size_t x = value.find('x');
                if (x == std::string::npos)
                    Fail(line, "\"" + word + "\" is not follow=<width>x<depth>");
                entry.followWidth = Number(line, value.substr(0, x));
                entry.followDepth = Number(line, value.substr(x + 1));
                if (entry.followWidth < 0 || entry.followDepth < 0)
                    Fail(line, "a follow area is not negative");
                // Tells a missing follow= from follow=0x0, which is allowed and leaves the same
                // zeros in the entry.
                follow = true;
            } else if (word.rfind("ground=", 0) == 0) {
                entry.ground = Colour(line, word.substr(7));
            } else if (word == "border") {
                entry.border = true;
            } else if (word.rfind("flags=", 0) == 0) {
                std::vector<double> n;
                const std::string value = word.substr(6);
                // The bound is <= so that an empty value or a trailing comma still yields an empty
                // piece for Number instead of being dropped silently. With "1,2" the pieces start
                // at 0 and 2, and the next start, 4, ends the loop.
                for (std::size_t at = 0; at <= value.size();) {
                    const std::size_t comma = std::min(value.find(',', at), value.size());
                    n.push_back(Number(line, value.substr(at, comma - at)));
                    at = comma + 1;
                }
                if (n.empty() || n.size() % 2 != 0)
                    Fail(line, "\"" + word + "\" is not flags=x,z[,x,z...]");
                // Values pair up as x then z: flags=-6,0,6,0 gives the points (-6, 0) and (6, 0).
                for (std::size_t i = 0; i < n.size(); i += 2)
                    entry.flags.push_back({n[i], n[i + 1]});
            } else {
                Fail(line, "\"" + word + "\" is no setting of a map");
            }
        }
        if (!follow)
            Fail(line, "a map needs follow=<width>x<depth>");
        // Inner slashes are fine, as in battle/map; a leading slash or ".." is refused, since the
        // name has to stay below the bundle folder.
        for (const std::string* name : {&entry.folder, &entry.level, &entry.grid})
            if (name->empty() || name->find("..") != std::string::npos || name->front() == '/')
                Fail(line, "\"" + *name + "\" is no plain name below data/bundles");
        maps.push_back(std::move(entry));
    }
    return maps;
}

// The level is taken by value and returned, so the additions go into this copy. A level that has
// been completed once is refused the second time, as it then holds a CameraView.
nlohmann::json CompleteLevel(const MapEntry& entry, nlohmann::json level, const nlohmann::json& grid)
{
    const std::string what = entry.where + ": map " + entry.level + ": ";
    if (!level.is_object() || !grid.is_object())
        throw KitError(what + "its level or grid template is not a JSON object");
    const nlohmann::json* size = nullptr;
    const auto gridComponents = grid.find("components");
    // Each key is tested before it is read, because operator[] on a const JSON object must not be
    // given a missing key. If several Terrains match, the last one counts; the pointer refers into
    // the grid template.
    if (gridComponents != grid.end() && gridComponents->is_array())
        for (const nlohmann::json& c : *gridComponents)
            if (c.is_object() && (c.value("type", "") == "Terrain" || c.value("type", "") == "HotFix_Common.Terrain") &&
                c.contains("fields") && c["fields"].is_object() && c["fields"].contains("gridWorldSize"))
                size = &c["fields"]["gridWorldSize"];
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
        throw KitError(what + "grid template " + entry.grid + " has no Terrain with a gridWorldSize [x, z]");
    const double width = (*size)[0].get<double>();
    const double depth = (*size)[1].get<double>();
    // A grid object without a position of three values counts as centred on the origin.
    double x = 0;
    double z = 0;
    if (const auto p = grid.find("position"); p != grid.end() && p->is_array() && p->size() == 3) {
        x = (*p)[0].get<double>();
        z = (*p)[2].get<double>();
    }
    if (width <= 0 || depth <= 0)
        throw KitError(what + "the grid has no area");
    // Equal sizes pass. As both areas share one centre, this check keeps the follow area inside
    // the grid on all sides.
    if (entry.followWidth > width || entry.followDepth > depth)
        throw KitError(what + "the follow area is larger than the grid");

    // operator[] adds a null entry when the level has no children, and the next lines turn it into
    // an empty array.
    nlohmann::json& children = level["children"];
    if (children.is_null())
        children = nlohmann::json::array();
    nlohmann::json* ground = nullptr;
    for (nlohmann::json& child : children) {
        const std::string name = child.value("name", "");
        // Flag names are matched by their start, so a "FlagPole" is refused too. The check holds
        // even when the entry asks for no border or flags. Only direct children of the level are
        // looked at.
        if (name == "CameraView" || name == "CameraFollowRect" || name == "FogOfWar" || name == "RangeBox" ||
            name.rfind("Flag", 0) == 0)
            throw KitError(what + "the level has its own \"" + name + "\"; the kit makes it");
        if (name == "Ground")
            ground = &child;
    }
    if (!ground) {
        // Inserting can move the array's elements, so the pointer is taken from the array
        // afterwards.
        children.insert(children.begin(), nlohmann::json{{"name", "Ground"}});
        ground = &children.front();
    }
    (*ground)["layer"] = 9;
    (*ground)["position"] = {x, 0, z};
    (*ground)["scale"] = {width, 1, depth};
    // This reference and the ground pointer lead into the children array, so the ground must be
    // finished before the first push_back to children, which may move its elements. Components the
    // level's Ground already has stay in front of the two added here.
    nlohmann::json& components = (*ground)["components"];
    if (components.is_null())
        components = nlohmann::json::array();
    components.push_back(
        {{"type", "Engine.MeshRenderer"}, {"fields", {{"mesh", "Plane"}, {"color", Floats(entry.ground)}}}});
    // A thin slab whose top face is the ground plane.
    components.push_back(
        {{"type", "Engine.BoxCollider"}, {"fields", {{"size", {1, 0.1, 1}}, {"center", {0, -0.05, 0}}}}});
    // For a 24 by 16 grid the camera size is 8 and the fog grid 96 by 64 cells. lround picks the
    // nearest whole cell: a width of 10.1 gives 40.4, so 40.
    nlohmann::json view = Box("CameraView", x, z, width, depth);
    // The mini map shows the grid's depth; the fog has kFogCellsPerUnit cells a unit.
    view["components"].push_back({{"type", "HotFix_Common.MiniMapCameraSize"},
                                  {"fields",
                                   {{"CameraSize", depth / 2},
                                    {"FogX", static_cast<int>(std::lround(width * kFogCellsPerUnit))},
                                    {"FogY", static_cast<int>(std::lround(depth * kFogCellsPerUnit))}}}});
    children.push_back(std::move(view));
    children.push_back(Box("CameraFollowRect", x, z, entry.followWidth, entry.followDepth));
    // The unit scale is the inverse of the factor used for FogX and FogY, so cells times scale
    // gives the grid's size again: 96 x 0.25 = 24. Both must keep using the same constant.
    children.push_back({{"name", "FogOfWar"},
                        {"components",
                         {{{"type", "HotFix_Common.FogWar"},
                           {"fields",
                            {{"unitScale", 1.0 / kFogCellsPerUnit},
                             {"fogPlaneMaterial", {{"shader", "Effects/Fog"}, {"renderQueue", 3100}}}}}},
                          {{"type", "HotFix_Common.OnGraphicQualityChanged_FogWar"}}}}});
    if (entry.border) {
        // Lines 0.12 wide lying on the ground (the decals lie at their objects'
        // height, so the box puts them at height 0): the top and bottom ones
        // get their length from the box (0.12 x width x 1/0.12), the side ones
        // are as long as the grid is deep.
        constexpr double kLine = 0.12;
        const nlohmann::json colour = {1.0, 0.96, 0.75, 0.55};
        // Here x and z are the decal's size and hide the grid centre of the same names outside the
        // lambda.
        const auto line = [&](const char* name, double x, double z) {
            return nlohmann::json{{"name", name},
                                  {"components",
                                   {{{"type", "Engine.DecalProjector"},
                                     {"fields", {{"size", {x, z}}, {"color", colour}, {"sortingOrder", -3}}}}}}};
        };
        // The rect holds the centre followed by the full size, not two corners.
        children.push_back(
            {{"name", "RangeBox"},
             {"components",
              {{{"type", "HotFix_Common.BattleRangeBox"},
                {"fields", {{"rect", {x, z, width, depth}}, {"AspectRatio", 2.0 / kLine}, {"ProjectorHeight", 0.0}}}}}},
             {"children",
              {line("Line_Left", kLine, depth), line("Line_Right", kLine, depth), line("Line_Top", kLine, kLine),
               line("Line_Down", kLine, kLine)}}});
    }
    // Numbering starts at 1 and follows the order on the line, for the name and the direction
    // alike. The points are written as given, without adding the grid's centre.
    for (std::size_t i = 0; i < entry.flags.size(); ++i)
        children.push_back(
            {{"name", "Flag" + std::to_string(i + 1)},
             {"layer", 15},
             {"position", {entry.flags[i][0], 0, entry.flags[i][1]}},
             {"components",
              {{{"type", "Engine.MeshRenderer"}, {"fields", {{"color", {0.96, 0.94, 0.88, 1.0}}}}},
               {{"type", "HotFix_Common.BattleMapFlag"}, {"fields", {{"direction", static_cast<int>(i + 1)}}}}}}});
    return level;
}

// Returns name and mesh pairs; both meshes share the pole and differ in the cloth outline alone.
std::vector<std::pair<std::string, nlohmann::json>> FlagMeshes()
{
    // A pole of two crossed quads 1.6 high, and the cloth at its top facing
    // the camera (the x-y plane), double-sided.
    const auto mesh = [](std::vector<std::array<double, 3>> cloth) {
        // Vertices 0 to 3 are the quad across x, 4 to 7 the one across z.
        nlohmann::json vertices = {{-0.04, 0, 0}, {0.04, 0, 0}, {0.04, 1.6, 0}, {-0.04, 1.6, 0},
                                   {0, 0, -0.04}, {0, 0, 0.04}, {0, 1.6, 0.04}, {0, 1.6, -0.04}};
        // Each quad has two triangles, listed again with reversed winding so that it shows from
        // both sides.
        nlohmann::json indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 4, 6, 5, 4, 7, 6};
        // The cloth's first index equals the number of pole vertices above and must change with
        // it.
        const int first = 8;
        for (const auto& v : cloth)
            vertices.push_back({v[0], v[1], v[2]});
        // A fan from the first cloth vertex, both windings.
        for (int i = 1; i + 1 < static_cast<int>(cloth.size()); ++i)
            for (const int k : {first, first + i, first + i + 1, first, first + i + 1, first + i})
                indices.push_back(k);
        return nlohmann::json{{"vertices", vertices}, {"indices", indices}};
    };
    // A fan needs every outline point in view of the first one. The pennant's notch at (0.55, 1.3)
    // meets this: the line from (0.04, 1.6) to (0.9, 1.0) passes below it, at about 1.24. A notch
    // below that line would make triangles overlap. Blue gets 2 cloth triangles and red 3, before
    // doubling.
    return {{"Flag Blue", mesh({{0.04, 1.6, 0}, {0.04, 1.0, 0}, {0.9, 1.0, 0}, {0.9, 1.6, 0}})},
            {"Flag Red", mesh({{0.04, 1.6, 0}, {0.04, 1.0, 0}, {0.9, 1.0, 0}, {0.55, 1.3, 0}, {0.9, 1.6, 0}})}};
}

} // namespace Kit

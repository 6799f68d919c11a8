#include "KitMaps.h"

#include "KitText.h"

#include <array>
#include <cmath>

namespace Kit {

namespace {

nlohmann::json Floats(const std::array<std::uint8_t, 4>& rgba)
{
    nlohmann::json colour = nlohmann::json::array();
    for (const std::uint8_t c : rgba)
        colour.push_back(std::round(static_cast<double>(c) / 255.0 * 1000.0) / 1000.0);
    return colour;
}

nlohmann::json Box(const char* name, double x, double z, double width, double depth)
{
    return {{"name", name},
            {"position", {x, 0, z}},
            {"scale", {width, 1, depth}},
            {"components", {{{"type", "Engine.MeshRenderer"}, {"fields", {{"mesh", "Cube"}}}}}}};
}

} // namespace

std::vector<MapEntry> MapsFromText(const std::string& text, const std::string& file)
{
    std::vector<MapEntry> maps;
    for (const Line& line : ReadLines(text, file)) {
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
                const std::size_t x = value.find('x');
                if (x == std::string::npos)
                    Fail(line, "\"" + word + "\" is not follow=<width>x<depth>");
                entry.followWidth = Number(line, value.substr(0, x));
                entry.followDepth = Number(line, value.substr(x + 1));
                if (entry.followWidth < 0 || entry.followDepth < 0)
                    Fail(line, "a follow area is not negative");
                follow = true;
            } else if (word.rfind("ground=", 0) == 0) {
                entry.ground = Colour(line, word.substr(7));
            } else {
                Fail(line, "\"" + word + "\" is no setting of a map");
            }
        }
        if (!follow)
            Fail(line, "a map needs follow=<width>x<depth>");
        for (const std::string* name : {&entry.folder, &entry.level, &entry.grid})
            if (name->empty() || name->find("..") != std::string::npos || name->front() == '/')
                Fail(line, "\"" + *name + "\" is no plain name below data/bundles");
        maps.push_back(std::move(entry));
    }
    return maps;
}

nlohmann::json CompleteLevel(const MapEntry& entry, nlohmann::json level, const nlohmann::json& grid)
{
    const std::string what = entry.where + ": map " + entry.level + ": ";
    if (!level.is_object() || !grid.is_object())
        throw KitError(what + "its level or grid template is not a JSON object");
    const nlohmann::json* size = nullptr;
    const auto gridComponents = grid.find("components");
    if (gridComponents != grid.end() && gridComponents->is_array())
        for (const nlohmann::json& c : *gridComponents)
            if (c.is_object() && (c.value("type", "") == "Terrain" || c.value("type", "") == "HotFix_Common.Terrain") &&
                c.contains("fields") && c["fields"].is_object() && c["fields"].contains("gridWorldSize"))
                size = &c["fields"]["gridWorldSize"];
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
        throw KitError(what + "grid template " + entry.grid + " has no Terrain with a gridWorldSize [x, z]");
    const double width = (*size)[0].get<double>();
    const double depth = (*size)[1].get<double>();
    double x = 0;
    double z = 0;
    if (const auto p = grid.find("position"); p != grid.end() && p->is_array() && p->size() == 3) {
        x = (*p)[0].get<double>();
        z = (*p)[2].get<double>();
    }
    if (width <= 0 || depth <= 0)
        throw KitError(what + "the grid has no area");
    if (entry.followWidth > width || entry.followDepth > depth)
        throw KitError(what + "the follow area is larger than the grid");

    nlohmann::json& children = level["children"];
    if (children.is_null())
        children = nlohmann::json::array();
    nlohmann::json* ground = nullptr;
    for (nlohmann::json& child : children) {
        const std::string name = child.value("name", "");
        if (name == "CameraView" || name == "CameraFollowRect" || name == "FogOfWar")
            throw KitError(what + "the level has its own \"" + name + "\"; the kit makes it");
        if (name == "Ground")
            ground = &child;
    }
    if (!ground) {
        children.insert(children.begin(), nlohmann::json{{"name", "Ground"}});
        ground = &children.front();
    }
    (*ground)["layer"] = 9;
    (*ground)["position"] = {x, 0, z};
    (*ground)["scale"] = {width, 1, depth};
    nlohmann::json& components = (*ground)["components"];
    if (components.is_null())
        components = nlohmann::json::array();
    components.push_back(
        {{"type", "Engine.MeshRenderer"}, {"fields", {{"mesh", "Plane"}, {"color", Floats(entry.ground)}}}});
    // A thin slab whose top face is the ground plane.
    components.push_back(
        {{"type", "Engine.BoxCollider"}, {"fields", {{"size", {1, 0.1, 1}}, {"center", {0, -0.05, 0}}}}});
    nlohmann::json view = Box("CameraView", x, z, width, depth);
    // The mini map shows the grid's depth; the fog has kFogCellsPerUnit cells a unit.
    view["components"].push_back({{"type", "HotFix_Common.MiniMapCameraSize"},
                                  {"fields",
                                   {{"CameraSize", depth / 2},
                                    {"FogX", static_cast<int>(std::lround(width * kFogCellsPerUnit))},
                                    {"FogY", static_cast<int>(std::lround(depth * kFogCellsPerUnit))}}}});
    children.push_back(std::move(view));
    children.push_back(Box("CameraFollowRect", x, z, entry.followWidth, entry.followDepth));
    children.push_back({{"name", "FogOfWar"},
                        {"components",
                         {{{"type", "HotFix_Common.FogWar"},
                           {"fields",
                            {{"unitScale", 1.0 / kFogCellsPerUnit},
                             {"fogPlaneMaterial", {{"shader", "Effects/Fog"}, {"renderQueue", 3100}}}}}},
                          {{"type", "HotFix_Common.OnGraphicQualityChanged_FogWar"}}}}});
    return level;
}

} // namespace Kit

// sim-float: a marker's local position (engine floats) is checked before it becomes a Fix64 point
#include "battle/modes/maps/MapLoader.h"

#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/nav/Pathfinding.h"
#include "battle/model/nav/Terrain.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/modes/maps/MarkerOptions.h"
#include "battle/modes/maps/ModeMarkers.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/assets/ABManager.h"
#include "services/assets/AssetBundle.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/assets/ObjectTemplate.h"
#include "services/assets/SimpleLoader.h"
#include "services/assets/TextAsset.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace HotFix_Common {

namespace {

// The shared failure exit of the asynchronous load: one log line, then the callback with no
// result. Callers return straight after it, so the callback is not called a second time. The
// callback must hold a function, since calling an empty std::function throws.
void Fail(const MapLoader::Callback& done, const std::string& error)
{
    EngineTools::LogError("MapLoader: " + error);
    done(std::nullopt);
}

// Text for error lines only. %g keeps each number short enough for the buffer and also prints
// infinities and NaN, which FarMarker needs for its first message.
std::string Coordinates(const Engine::Vector3& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

// The first marker at or below `marker` (its path from there in `path`)
// whose local position is not finite or lies far outside the grid: beyond
// its edge along x or z, or away from the ground along y, by more than the
// grid's larger side; none. Checked in double precision, before the map's
// positions are trusted as Fix64 points.
std::optional<std::string> FarMarker(const Engine::Transform& marker, const std::string& path, const Terrain& grid)
{
    const Engine::Vector3& p = marker.localPosition();
    // Fix64 holds 4096 raw steps per unit, so a raw width of 163840 is 40 units.
    const double width = static_cast<double>(grid.gridWidth.RawValue()) / 4096.0;
    const double height = static_cast<double>(grid.gridHeight.RawValue()) / 4096.0;
    const double x = p.x, y = p.y, z = p.z;
    // Has to come before the range test: each comparison with NaN is false, so a NaN coordinate
    // would pass as being in range.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return "marker \"" + path + "\" stands at " + Coordinates(p) + ", which is no position";
    // For a 40 x 20 grid centred on the origin the side is 40. A marker may then stand up to 60
    // away along x, 50 along z and 40 above or below zero height.
    const double side = std::max(width, height);
    if (std::abs(x - static_cast<double>(grid.position.x)) > width / 2 + side ||
        std::abs(z - static_cast<double>(grid.position.z)) > height / 2 + side || std::abs(y) > side) {
        char size[64];
        std::snprintf(size, sizeof size, "%g x %g", width, height);
        return "marker \"" + path + "\" stands at " + Coordinates(p) + ", far outside the map's grid of " + size +
            " around " + Coordinates(grid.position);
    }
    // Depth first, parent before children, stopping at the first fault. Each child's own local
    // position is held against the same grid limits, without adding its parent's offset. The path
    // grows as "A/B", so the message names the exact marker.
    for (std::size_t i = 0; i < marker.childCount(); ++i) {
        const Engine::Transform& child = *marker.child(i);
        if (std::optional<std::string> fault = FarMarker(child, path + "/" + child.gameObject().name(), grid))
            return fault;
    }
    return std::nullopt;
}

// The last stage of Load, entered once map.Init has run. The callback keeps a reference to the map
// and a plain pointer to the level, so both must still exist when the grid template arrives.
void LoadGrid(MapObject& map, Engine::GameObject* level, MapLoader::Callback done)
{
    ABManager::getInstance()->LoadResAsync<Engine::GameObject>(
        map.AbName(), map.AStarPath(), [&map, level, done](Engine::GameObject* grid) {
            if (!grid)
                return Fail(done,
                            "grid template \"" + map.AStarPath() + "\" of bundle \"" + map.AbName() + "\" not found");
            // The template arrives asynchronously, but the data file is read on the spot inside
            // the callback.
            const std::shared_ptr<TextAsset> file = SimpleLoader::Load<TextAsset>(map.DataPath(), "Res/", false);
            if (!file)
                return Fail(done, "grid data \"Res/" + map.DataPath() + "\" not found");
            const std::string& text = file->bytes();
            Terrain* terrain =
                MapLoader::BuildGrid(*grid, std::vector<std::uint8_t>(text.begin(), text.end()), map.DataPath());
            if (!terrain)
                return Fail(done, "no grid for map " + std::to_string(map.Id()));
            // Can only run here, after BuildGrid, because the marker limits come from the grid's
            // size and position.
            if (std::optional<std::string> fault = MapLoader::CheckLoaded(map, level, terrain))
                return Fail(done, *fault);
            done(MapLoader::Loaded{level, grid, terrain});
        });
}

} // namespace

// The map's own fault is reported first and needs neither level nor grid. With either of those
// missing the marker check is skipped and the answer is no fault.
std::optional<std::string> MapLoader::CheckLoaded(const MapObject& map, Engine::GameObject* level, const Terrain* grid)
{
    const std::string which = "map \"" + map.MapPath() + "\": ";
    if (map.LoadError())
        return which + *map.LoadError();
    if (!grid || !level)
        return std::nullopt;
    const Engine::Transform* positions = level->transform().findChild("Positions");
    // The root itself is not checked, only what lies below it. Paths in the messages start at the
    // root's direct children.
    const Engine::Transform& root = positions ? *positions : level->transform();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const Engine::Transform& child = *root.child(i);
        if (std::optional<std::string> fault = FarMarker(child, child.gameObject().name(), *grid))
            return which + *fault;
    }
    return std::nullopt;
}

// A component type added to the loop body gets both names at once. PathRequestManager is not
// registered here, because BuildGrid adds it to the grid object when it is absent.
void MapLoader::RegisterComponents(Engine::ComponentRegistry& registry)
{
    for (const std::string prefix : {"HotFix_Common.", ""}) {
        registry.add<Terrain>(prefix + "Terrain");
        registry.add<TreasureOptions>(prefix + "TreasureOptions");
        registry.add<MapRespawnPoint>(prefix + "MapRespawnPoint");
        registry.add<CrystalBehaviourScript>(prefix + "CrystalBehaviourScript");
    }
}

// Follows the same order as Load: level, positions, map.Init, grid template, data file, grid,
// check. A change to the steps of one has to be made in the other. Objects instantiated before a
// failure are not destroyed here.
std::optional<MapLoader::Loaded> MapLoader::LoadNow(MapObject& map)
{
    const std::shared_ptr<const AssetBundle> bundle = AssetbundleLoader::LoadAssetBundle(map.AbName());
    if (!bundle) {
        EngineTools::LogError("MapLoader: bundle \"" + map.AbName() + "\" not found");
        return std::nullopt;
    }
    // A missing asset, an unreadable template and a failed instantiation all end as a null object,
    // so one test and one error line cover the three cases.
    const auto instantiate = [&](const std::string& name, Engine::Transform* parent) -> Engine::GameObject* {
        const AssetBundle::Asset* asset = bundle->Find(name, AssetKind::ObjectTemplate);
        const std::shared_ptr<ObjectTemplate> made = asset ? ObjectTemplate::FromAsset(*asset) : nullptr;
        Engine::GameObject* object = made ? made->Instantiate(parent) : nullptr;
        if (!object)
            EngineTools::LogError("MapLoader: template \"" + name + "\" of bundle \"" + map.AbName() +
                                  "\" not found or damaged");
        return object;
    };
    Engine::GameObject* level = instantiate(map.MapPath(), nullptr);
    if (!level)
        return std::nullopt;
    if (!map.PositionPath().empty()) {
        Engine::GameObject* positions = instantiate(map.PositionPath(), &level->transform());
        if (!positions)
            return std::nullopt;
        // CheckLoaded searches the level for a child of exactly this name. Under the template's
        // own name it would not be found, and the whole level would be checked instead.
        positions->setName("Positions");
    }
    // Init needs the positions already below the level. It also has to run before CheckLoaded,
    // which asks for the fault the map found while reading its markers.
    map.Init(level);
    Engine::GameObject* grid = instantiate(map.AStarPath(), nullptr);
    if (!grid)
        return std::nullopt;
    const std::shared_ptr<TextAsset> file = SimpleLoader::Load<TextAsset>(map.DataPath(), "Res/", false);
    if (!file) {
        EngineTools::LogError("MapLoader: grid data \"Res/" + map.DataPath() + "\" not found");
        return std::nullopt;
    }
    const std::string& text = file->bytes();
    Terrain* terrain = BuildGrid(*grid, std::vector<std::uint8_t>(text.begin(), text.end()), map.DataPath());
    if (!terrain)
        return std::nullopt;
    if (std::optional<std::string> fault = MapLoader::CheckLoaded(map, level, terrain)) {
        EngineTools::LogError("MapLoader: " + *fault);
        return std::nullopt;
    }
    return Loaded{level, grid, terrain};
}

// Chains the loads through nested callbacks, each started only when the one before has delivered.
// Both branches, with and without a positions template, call map.Init exactly once and then meet
// in LoadGrid.
void MapLoader::Load(MapObject& map, Callback done)
{
    ABManager::getInstance()->LoadResAsync<Engine::GameObject>(
        map.AbName(), map.MapPath(), [&map, done = std::move(done)](Engine::GameObject* level) {
            if (!level)
                return Fail(done,
                            "level template \"" + map.MapPath() + "\" of bundle \"" + map.AbName() + "\" not found");
            // An empty path means that the map has no separate positions template, so this is not
            // an error.
            if (map.PositionPath().empty()) {
                map.Init(level);
                return LoadGrid(map, level, done);
            }
            ABManager::getInstance()->LoadResAsync<Engine::GameObject>(
                map.AbName(), map.PositionPath(), [&map, level, done](Engine::GameObject* positions) {
                    if (!positions)
                        return Fail(done,
                                    "positions template \"" + map.PositionPath() + "\" of bundle \"" + map.AbName() +
                                        "\" not found");
                    positions->setName("Positions");
                    // Attached before map.Init, so that the map sees the level with its positions
                    // in place.
                    positions->transform().setParent(&level->transform(), false);
                    map.Init(level);
                    LoadGrid(map, level, done);
                });
        });
}

// Fills the object's Terrain with the cell bytes, checks it, builds all cells and then attaches
// the path search. The order matters: Init runs with name and data already set, and nothing is
// built until the byte count has been accepted. Null means that the grid cannot be used.
Terrain* MapLoader::BuildGrid(Engine::GameObject& gridObject, std::vector<std::uint8_t> bytes,
                              const std::string& source)
{
    Terrain* terrain = gridObject.getComponent<Terrain>();
    if (!terrain) {
        EngineTools::LogError("MapLoader: grid object \"" + gridObject.name() + "\" has no HotFix_Common.Terrain");
        return nullptr;
    }
    terrain->mapName = source;
    terrain->data = std::move(bytes);
    // Runs before the size check below, which relies on the terrain's cell counts.
    if (!terrain->Init())
        return nullptr;
    // A file of another size belongs to another grid: refused, not padded.
    if (terrain->data.size() != static_cast<std::size_t>(terrain->MaxSize())) {
        // One byte per cell, with no tolerance either way: a 40 x 20 grid needs exactly 800 bytes,
        // and both 799 and 801 are refused.
        EngineTools::LogError("MapLoader: grid data \"" + source + "\" holds " + std::to_string(terrain->data.size()) +
                              " bytes, the " + std::to_string(terrain->gridSizeX) + " x " +
                              std::to_string(terrain->gridSizeY) + " grid needs one per cell");
        // The terrain object lives on after the refusal, so the bytes that do not fit it are
        // dropped.
        terrain->data.clear();
        return nullptr;
    }
    // Headless: the whole grid at once instead of a column per rendered frame.
    terrain->StartBuild(nullptr);
    // The work is done in the condition: each call builds one more step and returns false when
    // none is left, so the empty body is intended.
    while (terrain->StepCreateGrid()) {
    }
    // A facade that came with the template is reused, so the object does not get a second one.
    PathRequestManager* facade = gridObject.getComponent<PathRequestManager>();
    if (!facade)
        facade = gridObject.addComponent<PathRequestManager>();
    // The facade takes ownership of the search, which is made on the Terrain of the same object.
    // That Terrain has to stay in place for as long as paths are requested.
    facade->SetPathfinding(std::make_unique<Pathfinding>(*terrain));
    return terrain;
}

} // namespace HotFix_Common

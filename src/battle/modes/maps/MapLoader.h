#pragma once
// Loads a battle's map from data, headless: the level template "MapLevel" +
// skin, the positions template "Positions" + skin (named "Positions", under
// the level) and the grid template "AStarMap" + skin, all from the map's
// bundle (MapObject::AbName, "battle/map"); then the navigation grid from
// the grid data file (MapObject::DataPath, a one-file bundle under "Res/")
// with the size, origin and cell size the grid template gives. Main thread;
// the bundle loads run as routines, so the engine's frames must run until
// the callback comes.

#include "packet/Fwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class MapObject;
class PathRequestManager;
class Terrain;

class MapLoader {
public:
    // The component types map templates name, each under its full name and
    // the short name the shipped templates use: "HotFix_Common.Terrain" or
    // "Terrain" (the grid settings: gridWorldSize, nodeRadius; the object's
    // position is the grid's centre), "HotFix_Common.TreasureOptions" or
    // "TreasureOptions", "HotFix_Common.MapRespawnPoint" or "MapRespawnPoint",
    // "HotFix_Common.CrystalBehaviourScript" or "CrystalBehaviourScript".
    static void RegisterComponents(Engine::ComponentRegistry& registry);

    struct Loaded {
        Engine::GameObject* level = nullptr; // handed to MapObject::Init; the positions below it
        Engine::GameObject* grid = nullptr;  // the grid object, with its Terrain and the path facade
        Terrain* terrain = nullptr;          // built
    };
    using Callback = std::function<void(std::optional<Loaded>)>;

    MapLoader() = delete;

    // Loads the level and (when the map names one) the positions, calls
    // map.Init(level), then loads the grid template and builds the grid from
    // the data file. `done` gets the objects, or none after an error line
    // naming the missing template, component or file, the map's own load
    // fault (MapObject::LoadError: a treasure zone outside 1 to 3, ...), or
    // the first marker whose position is not finite or lies beyond the
    // grid's edge by more than its larger side (the objects made so far stay,
    // for the battle scene to close). `map` must outlive the loads.
    // Without a bundle manifest (ABManager::manifestFailed) the bundle loads
    // end without calling back: whoever waits watches that flag too.
    static void Load(MapObject& map, Callback done);

    // The same at once, for headless battles: the bundle and the data file
    // read synchronously, without the bundle manifest or engine frames.
    static std::optional<Loaded> LoadNow(MapObject& map);

    // The grid step alone: the Terrain of `gridObject` built from `bytes`
    // and a path facade on the object that searches it. None, with an error
    // line naming `source`, without a Terrain, with settings the Terrain
    // rejects or with other than one byte per cell.
    static Terrain* BuildGrid(Engine::GameObject& gridObject, std::vector<std::uint8_t> bytes,
                              const std::string& source);

    // The fault that keeps a loaded map from playing, naming the map: its own
    // (MapObject::LoadError, found while its markers were read), else, with
    // the grid, the first marker below the level's "Positions" (or the whole
    // level without one) whose local position is not finite or lies beyond
    // the grid's edge by more than the grid's larger side, or above or below
    // the ground by more than that; none when all is well. Both loads ask it
    // once the grid is built.
    [[nodiscard]] static std::optional<std::string> CheckLoaded(const MapObject& map, Engine::GameObject* level,
                                                                const Terrain* grid);
};

} // namespace HotFix_Common

#pragma once
// The shipped content a headless battle is set up from: the card and unit
// tables (through their table singletons) and a map's level, position-marker
// and navigation templates from the bundle "battle/map" with the map's grid
// data file, instantiated into the engine runtime that the caller owns.
// Main thread only.

#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Runtime;
} // namespace Engine

namespace HotFix_Common {
class PathRequestManager;
class Terrain;
} // namespace HotFix_Common

namespace BattleRunner {

// Loads "Json/basic_cards.json", then "Json/basic_cards_unit.json" (unit rows
// link to their card rows). The error names the table and the fault.
[[nodiscard]] std::optional<std::string> LoadTables();

// A marker list read from the position markers: the children named "1", "2",
// ... in that order; their local positions as FixVector3 (each coordinate
// times 4096, truncated toward zero).
struct MapMarkers {
    std::vector<LockStep::FixVector3> bases;
    std::vector<LockStep::FixVector3> towers;
    LockStep::FixVector3 energy;
};

// A map of skin `skin`, loaded and built: its level object (the "Positions"
// object below it) and the grid object with its built Terrain and the
// PathRequestManager that serves the battle.
struct LoadedMap {
    std::int32_t skin = 0;
    Engine::GameObject* level = nullptr;
    Engine::GameObject* positions = nullptr;
    Engine::GameObject* grid = nullptr;
    HotFix_Common::Terrain* terrain = nullptr;
    HotFix_Common::PathRequestManager* paths = nullptr;
    MapMarkers markers;
    LockStep::FixVector2 size;   // the grid's extent, world units
    LockStep::FixVector2 centre; // the grid's centre
};

// Instantiates map `skin` into `runtime` ("MapLevel"+skin, "Positions"+skin
// named "Positions", "AStarMap"+skin from "battle/map") and builds its grid
// from "Level/Map"+skin+"/map"+skin+".bytes". The error names the template,
// the marker or the file at fault.
[[nodiscard]] std::optional<std::string> LoadMap(Engine::Runtime& runtime, std::int32_t skin, LoadedMap& out);

// The names a map class gives its content (MapObject's MapPath, PositionPath,
// AStarPath, DataPath and AbName).
struct MapNames {
    std::string bundle, level, positions, grid, data;
};
// The same for the content `names` gives.
[[nodiscard]] std::optional<std::string> LoadMap(Engine::Runtime& runtime, const MapNames& names, LoadedMap& out);

// The children "1" ... "n" of `list` as positions; a child whose name breaks
// the sequence ends the list with an error naming it.
[[nodiscard]] std::optional<std::string> ReadMarkerList(const Engine::GameObject& list,
                                                        std::vector<LockStep::FixVector3>& out);

} // namespace BattleRunner

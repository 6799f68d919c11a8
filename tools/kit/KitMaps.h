#pragma once
// The kit's part of a battle map's level template: the ground and the two
// measuring boxes the battle scene reads, sized from the map's grid.
//
//   battle/map MapLevel1 AStarMap1 follow=10x6 ground=#4f7a3a
//
// Each line names the bundle folder (below data/bundles), the level template
// and the grid template, the size of the area the camera rig may move in
// (width along x, depth along z, centred on the grid) and optionally the
// ground's colour. The completed level template keeps the level's own
// objects and gets, sized to the grid (its Terrain's gridWorldSize around the
// grid object's position):
//   "Ground"           on the ground layer 9: a Plane mesh renderer and a
//                      box collider whose top is at height 0 (the ground rays
//                      of views and the hand of cards hit it); a "Ground" of
//                      the level keeps its other settings;
//   "CameraView"       a Cube mesh renderer whose bounds are the grid (the
//                      map's centre and size, the mini map) and a
//                      MiniMapCameraSize: the mini-map camera's size half the
//                      grid's depth, the fog grid four cells a world unit;
//   "CameraFollowRect" a Cube mesh renderer whose bounds are the follow area;
//   "FogOfWar"         the fog of war (FogWar, 0.25 units a cell, the fog
//                      shader over the battle views) and its quality listener;
//   "RangeBox"         with "border": a BattleRangeBox round the grid, four
//                      thin ground decals "Line_Left", "Line_Right",
//                      "Line_Top", "Line_Down";
//   "Flag1", ...       with "flags=x,z[,x,z...]": a BattleMapFlag of
//                      direction 1, 2, ... at each point, a mesh renderer
//                      without a mesh until the flag picks "Flag Blue" or
//                      "Flag Red" (FlagMeshes, written into the folder).

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Kit {

inline constexpr double kFogCellsPerUnit = 4.0;

struct MapEntry {
    std::string where; // "file:line"
    std::string folder;
    std::string level;
    std::string grid;
    double followWidth = 0;
    double followDepth = 0;
    std::array<std::uint8_t, 4> ground{79, 122, 58, 255};
    bool border = false;                      // a ground rectangle round the grid
    std::vector<std::array<double, 2>> flags; // team flags at (x, z), directions 1, 2, ...
};

// The team flag meshes "Flag Blue" and "Flag Red" (bundle assets ".mesh"),
// by name: a square banner and a swallow-tailed pennant on a pole.
[[nodiscard]] std::vector<std::pair<std::string, nlohmann::json>> FlagMeshes();

// Throws KitError at the first fault.
[[nodiscard]] std::vector<MapEntry> MapsFromText(const std::string& text, const std::string& file);

// The completed level template; throws KitError naming the entry when the
// grid template has no Terrain with a gridWorldSize, when the follow area is
// larger than the grid, or when the level already has a "CameraView",
// "CameraFollowRect" or "FogOfWar" (the kit makes them).
[[nodiscard]] nlohmann::json CompleteLevel(const MapEntry& entry, nlohmann::json level, const nlohmann::json& grid);

} // namespace Kit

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
//                      shader over the battle views) and its quality listener.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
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
};

// Throws KitError at the first fault.
[[nodiscard]] std::vector<MapEntry> MapsFromText(const std::string& text, const std::string& file);

// The completed level template; throws KitError naming the entry when the
// grid template has no Terrain with a gridWorldSize, when the follow area is
// larger than the grid, or when the level already has a "CameraView",
// "CameraFollowRect" or "FogOfWar" (the kit makes them).
[[nodiscard]] nlohmann::json CompleteLevel(const MapEntry& entry, nlohmann::json level, const nlohmann::json& grid);

} // namespace Kit

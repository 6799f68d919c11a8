#pragma once
// Builders of skill and node rows for the skill tests: a node row of 28 cells
// with neutral values that a test overrides cell by cell, and a skill row of
// 13 cells around a list of node rows.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace SkillRows {

using nlohmann::json;

// Target id 1, root, a Skill node aiming at enemies, Single shape, hitting at
// once, no effects.
inline json Node(std::initializer_list<std::pair<int, json>> cells = {})
{
    json row = json::array({
        1,             // 0 catalog
        2,             // 1 side
        0,             // 2 attack index
        json::array(), // 3 hit offsets
        "",            // 4 hit skin
        json::array(), // 5 hit effects
        json::array(), // 6 make units
        0,             // 7 beat back
        0,             // 8 bullet speed
        "",            // 9 bullet skin
        1,             // 10 shape
        0,             // 11 target distance
        0,             // 12 explode
        0,             // 13 target armour
        0,             // 14 target race
        0,             // 15 effective armour
        0,             // 16 effective race
        0,             // 17 overlay
        0,             // 18 duration
        0,             // 19 interval
        1,             // 20 target id
        0,             // 21 parent id
        0,             // 22 overlay id
        0,             // 23 hurt type
        0,             // 24 force on parent
        0,             // 25 buff can remove
        "null",        // 26 hit audio
        json::array(), // 27 attributes
    });
    for (const auto& [index, value] : cells)
        row[static_cast<std::size_t>(index)] = value;
    return row;
}

// Skill `id`, catalog 1, trigger 0, length 1 s, no cool-down, reach 0.
inline json Skill(std::int32_t id, json nodes, std::initializer_list<std::pair<int, json>> cells = {})
{
    json row = json::array({id, "skill", 1, 0, "", 1.0, "", 0, 0, 0, 0, 0, std::move(nodes)});
    for (const auto& [index, value] : cells)
        row[static_cast<std::size_t>(index)] = value;
    return row;
}

// A hit-effect list [[id, value], ...].
inline json Effects(std::initializer_list<std::pair<int, int>> effects)
{
    json list = json::array();
    for (const auto& [id, v] : effects)
        list.push_back(json::array({id, v}));
    return list;
}

// A skill triggered in battle (a target in vision), reach in table pixels.
inline json Cast(std::int32_t id, json nodes, double length, int coolDown, int reach)
{
    return Skill(id, std::move(nodes), {{3, 2}, {5, length}, {7, coolDown}, {9, reach}});
}

} // namespace SkillRows

#pragma once
// Readers of the template fields that effects, audio and physics components
// share. A field of the wrong kind throws (nlohmann::json::exception or
// std::invalid_argument), which the template builder logs.
//
//   number      3.5
//   vector      [x, y, z]
//   colour      [r, g, b, a]
//   curve       a number (a constant), or {"mode": 0 constant | 1 curve |
//               2 two curves | 3 two constants, "constant", "min", "max",
//               "multiplier", "curve": [[t, v], ...], "curveMin": [[t, v], ...]}
//   gradient    [[t, r, g, b, a], ...]
//   colours     a colour, {"gradient": gradient}, or {"min": colour, "max": colour}

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "engine/effects/Curves.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Keys of one curve or gradient accepted from a template.
inline constexpr std::size_t kMaxCurveKeys = 256;

[[nodiscard]] Vector3 readVector3(const nlohmann::json& j);
[[nodiscard]] Color readColor(const nlohmann::json& j);
[[nodiscard]] AnimationCurve readAnimationCurve(const nlohmann::json& j);
[[nodiscard]] MinMaxCurve readMinMaxCurve(const nlohmann::json& j);
[[nodiscard]] Gradient readGradient(const nlohmann::json& j);
[[nodiscard]] MinMaxGradient readMinMaxGradient(const nlohmann::json& j);

// `target` from `fields[key]` when present.
template <class T, class Reader>
void readField(const nlohmann::json& fields, const char* key, T& target, Reader reader)
{
    if (const auto it = fields.find(key); it != fields.end())
        target = reader(*it);
}

} // namespace Engine

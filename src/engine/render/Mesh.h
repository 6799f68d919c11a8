#pragma once
// A triangle mesh: positions, texture coordinates (one pair per vertex, may
// be empty) and indices, three per triangle. Shared by mesh renderers.

#include "engine/Vector3.h"
#include "engine/render/Bounds.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<float> uvs; // u, v per vertex
    std::vector<std::uint32_t> indices;

    // Local bounds of the vertices; an empty box at the origin without vertices.
    [[nodiscard]] Bounds bounds() const noexcept
    {
        if (vertices.empty())
            return {};
        Vector3 lo = vertices.front();
        Vector3 hi = lo;
        for (const Vector3& v : vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // A unit quad in the x-y plane centred on the origin.
    [[nodiscard]] static Mesh Quad()
    {
        return {"Quad",
                {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                {0, 0, 1, 0, 1, 1, 0, 1},
                {0, 1, 2, 0, 2, 3}};
    }
    // A unit square in the x-z plane (the ground) centred on the origin, facing up.
    [[nodiscard]] static Mesh Plane()
    {
        return {"Plane",
                {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                {0, 0, 1, 0, 1, 1, 0, 1},
                {0, 2, 1, 0, 3, 2}};
    }
    // A unit cube centred on the origin: six faces of two triangles, wound outward.
    [[nodiscard]] static Mesh Cube()
    {
        Mesh cube{"Cube", {}, {}, {}};
        // Each face: its normal axis, sign, and the two axes it spans.
        const int faces[6][4] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (const auto& f : faces) {
            const auto first = static_cast<std::uint32_t>(cube.vertices.size());
            for (const auto& c : corners) {
                float p[3] = {0, 0, 0};
                p[f[0]] = 0.5f * static_cast<float>(f[1]);
                p[f[2]] = c[0];
                p[f[3]] = c[1];
                cube.vertices.push_back({p[0], p[1], p[2]});
                cube.uvs.push_back(c[0] + 0.5f);
                cube.uvs.push_back(c[1] + 0.5f);
            }
            for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                cube.indices.push_back(first + i);
        }
        return cube;
    }
};

} // namespace Engine

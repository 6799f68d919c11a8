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
};

} // namespace Engine

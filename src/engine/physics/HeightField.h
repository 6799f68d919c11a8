#pragma once
// A ground surface given by height samples on a regular grid in x and z.
// Sample (i, j) stands at (originX + i * spacing, heights[i + j * countX],
// originZ + j * spacing); each square between four samples is two triangles
// split along the diagonal from sample (i + 1, j) to sample (i, j + 1).

#include <vector>

namespace Engine {

struct HeightField {
    float originX = 0.0f;       // world x of sample (0, j)
    float originZ = 0.0f;       // world z of sample (i, 0)
    float spacing = 1.0f;       // world units between neighbouring samples, > 0
    int countX = 0;             // samples along x, >= 2 for any surface
    int countZ = 0;             // samples along z, >= 2 for any surface
    std::vector<float> heights; // countX * countZ world heights, row by row from low z
};

} // namespace Engine

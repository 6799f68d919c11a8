#pragma once
// What a ray cast reports about the nearest collider it met.

#include "engine/physics/PhysicsMath.h"

namespace Engine {

struct RaycastHit {
    Vector3 point;      // world position of the hit
    Vector3 normal;     // surface normal at the hit, unit length, facing the ray's origin
    float distance = 0; // world units from the ray's origin along its direction
    int layer = 0;      // collision layer of the collider hit, 0..31
};

} // namespace Engine

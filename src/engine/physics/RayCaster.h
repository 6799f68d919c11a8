#pragma once
// The engine's ray cast by layer mask. CollisionWorld is the real one,
// FakeRayCaster the test double; code that probes the scene takes this
// interface so that either can be handed in.

#include "engine/physics/PhysicsMath.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <optional>

namespace Engine {

class RayCaster {
public:
    virtual ~RayCaster() = default;

    // The nearest hit of the ray from `origin` along `direction` (normalised
    // here; a zero direction hits nothing) within `maxDistance`, against the
    // colliders on the layers whose bits are set in `layerMask`. Colliders the
    // ray starts inside are not hit.
    [[nodiscard]] virtual std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                            std::uint32_t layerMask) const = 0;

    [[nodiscard]] static constexpr std::uint32_t LayerBit(int layer) noexcept
    {
        return layer >= 0 && layer < 32 ? (std::uint32_t{1} << layer) : 0u;
    }
};

} // namespace Engine

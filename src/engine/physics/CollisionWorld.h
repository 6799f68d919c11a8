#pragma once
// The scene's static colliders for ray casts: axis-aligned boxes and height
// fields, each on one collision layer (0..31). Owned by whoever builds the
// scene; main thread only. Colliders are tested in the order they were added,
// so of two hits at the same distance the earlier collider wins.

#include "engine/physics/HeightField.h"
#include "engine/physics/RayCaster.h"

#include <cstddef>
#include <vector>

namespace Engine {

class CollisionWorld final : public RayCaster {
public:
    // Throws std::invalid_argument for a layer outside 0..31 or a box whose
    // minimum exceeds its maximum on some axis.
    void AddBox(Vector3 min, Vector3 max, int layer);
    // Throws std::invalid_argument for a layer outside 0..31, a spacing that is
    // not positive, or a height count other than countX * countZ.
    void AddHeightField(HeightField field, int layer);
    void Clear() noexcept;
    [[nodiscard]] std::size_t ColliderCount() const noexcept { return m_boxes.size() + m_fields.size(); }

    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    std::uint32_t layerMask) const override;

private:
    struct Box {
        Vector3 min;
        Vector3 max;
        int layer;
        std::size_t order;
    };
    struct Field {
        HeightField field;
        int layer;
        std::size_t order;
    };

    std::vector<Box> m_boxes;
    std::vector<Field> m_fields;
    std::size_t m_nextOrder = 0; // insertion order across both kinds, for ties
};

} // namespace Engine

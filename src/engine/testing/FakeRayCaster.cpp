/*
 * Records each cast before answering it, so a responder that reads Casts() finds the current cast
 * last.
 */
#include "engine/testing/FakeRayCaster.h"

namespace Engine {

std::optional<RaycastHit> FakeRayCaster::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t layerMask) const
{
    const Cast cast{origin, direction, maxDistance, layerMask};
    m_casts.push_back(cast);
    return m_responder ? m_responder(cast) : std::nullopt;
}

} // namespace Engine

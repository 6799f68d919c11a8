#pragma once
// Test double of the engine's ray cast: records every cast in order and
// answers each from a responder the test sets (no hit without one). Lets a
// test script exact hits (distance, normal, layer) per ray and check which
// rays were cast, in which order, with which mask.

#include "engine/physics/RayCaster.h"

#include <functional>
#include <vector>

namespace Engine {

class FakeRayCaster final : public RayCaster {
public:
    struct Cast {
        Vector3 origin;
        Vector3 direction;
        float maxDistance = 0;
        std::uint32_t layerMask = 0;
    };
    using Responder = std::function<std::optional<RaycastHit>(const Cast&)>;

    void SetResponder(Responder responder) { m_responder = std::move(responder); }
    [[nodiscard]] const std::vector<Cast>& Casts() const noexcept { return m_casts; }
    void ClearCasts() noexcept { m_casts.clear(); }

    [[nodiscard]] std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                    std::uint32_t layerMask) const override;

private:
    Responder m_responder;
    mutable std::vector<Cast> m_casts;
};

} // namespace Engine

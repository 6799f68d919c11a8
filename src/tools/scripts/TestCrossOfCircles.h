#pragma once
// A geometry test script: the crossing points of two circles on the x-z
// plane, in floats (the script's own) and in fixed point (the battle's
// FixVector3::CrossPointOf2Circles), drawn for the editor. Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"
#include "engine/Vector3.h"

#include <array>
#include <optional>

namespace HotFix_Common {

class TestCrossOfCircles : public Engine::Component {
public:
    // The two crossings (φ + α first, then φ - α), or none when the circles
    // do not meet. Coincident centres have no crossing (none; the angle
    // would divide by zero).
    [[nodiscard]] static std::optional<std::array<Engine::Vector3, 2>> CrossPointOf2Circles(const Engine::Vector3& c1,
                                                                                            float r1,
                                                                                            const Engine::Vector3& c2,
                                                                                            float r2);

    // The editor's drawing: both circles (red, blue) at their radius and at
    // 0.9 of it; the fixed-point crossing of the inner ones as a line
    // between wire spheres of radius 0.1, or, without one (coincident
    // centres included), a wire sphere of each full radius around its centre.
    void OnDrawGizmos(Engine::Gizmos& gizmos) const;

    Engine::Transform* c1 = nullptr;
    Engine::Transform* c2 = nullptr;
    float r1 = 10.0F;
    float r2 = 10.0F;
};

} // namespace HotFix_Common

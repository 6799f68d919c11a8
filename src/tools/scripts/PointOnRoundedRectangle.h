#pragma once
// A geometry test script: every rendered frame its object runs around a
// rounded rectangle centred on the origin of the x-z plane at height 1,
// clockwise seen from above (z up), starting at the top edge's left end
// toward +x, at `speed` units per second of engine time. All in double
// precision. Main thread.

#include "engine/Component.h"

#include <utility>

namespace HotFix_Common {

class PointOnRoundedRectangle : public Engine::Component {
public:
    // (x, z) at distance speed x time along the path (modulo its perimeter).
    // A radius of 0 walks the sharp rectangle.
    [[nodiscard]] static std::pair<double, double> GetCurrentPosition(double length, double width, double radius,
                                                                      double speed, double time);

    double length = 10.0;
    double width = 5.0;
    double radius = 1.0;
    double speed = 2.0;
    double time = 7.0; // not read

protected:
    void update() override;
};

} // namespace HotFix_Common

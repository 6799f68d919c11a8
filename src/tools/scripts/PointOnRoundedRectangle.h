#pragma once
// A geometry test script: every rendered frame its object runs around a
// rounded rectangle centred on the origin of the x-z plane at height 1,
// clockwise seen from above (z up), starting at the top edge's left end
// toward +x, at `speed` units per second of engine time. All in double
// precision. Fields that cannot make the path are logged and leave the
// object where it is. Main thread.

#include "engine/Component.h"

#include <utility>

namespace HotFix_Common {

class PointOnRoundedRectangle : public Engine::Component {
public:
    // (x, z) at distance speed x time along the path (modulo its perimeter).
    // A radius of 0 walks the sharp rectangle. Throws std::invalid_argument
    // for a rectangle that cannot carry its rounding (Valid is false).
    [[nodiscard]] static std::pair<double, double> GetCurrentPosition(double length, double width, double radius,
                                                                      double speed, double time);
    // The values are finite, the radius is 0 or more, and the length and the
    // width are at least twice the radius (else the straight parts would run
    // backwards and the path would not close).
    [[nodiscard]] static bool Valid(double length, double width, double radius, double speed, double time) noexcept;

    double length = 10.0;
    double width = 5.0;
    double radius = 1.0;
    double speed = 2.0;
    double time = 7.0; // not read

protected:
    void update() override;

private:
    bool m_refused = false; // the fields were refused and logged; logged again only after a valid frame
};

} // namespace HotFix_Common

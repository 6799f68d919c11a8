/*
 * Moves an object around a rounded rectangle by turning elapsed time into a distance along the
 * outline and that distance into a point. update checks the fields with Valid before it calls
 * GetCurrentPosition, which would throw on bad ones. The place follows from the current time
 * alone, not from the last place, so changing the speed makes the object jump.
 */
#include "tools/scripts/PointOnRoundedRectangle.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace HotFix_Common {

std::pair<double, double> PointOnRoundedRectangle::GetCurrentPosition(double length, double width, double radius,
                                                                      double speed, double time)
{
    if (!Valid(length, width, radius, speed, time))
        throw std::invalid_argument("PointOnRoundedRectangle: length " + std::to_string(length) + ", width " +
                                    std::to_string(width) + " cannot carry radius " + std::to_string(radius) +
                                    " (speed " + std::to_string(speed) + ", time " + std::to_string(time) + ")");
    constexpr double kPi = 3.141592653589793;
    constexpr double kTwoPi = 6.283185307179586;
    const double a = length - 2.0 * radius; // the straight part along x
    const double b = width - 2.0 * radius;  // the straight part along z
    // Four quarter arcs make one full circle. Length 10, width 5 and radius 1 give a = 8, b = 3
    // and a perimeter of about 28.28.
    const double perimeter = kTwoPi * radius + 2.0 * (a + b);
    // A path of no length has one point: its start.
    double c = perimeter > 0.0 ? std::fmod(speed * time, perimeter) : 0.0;
    // std::fmod keeps the sign of its first argument, so a negative speed gives a negative
    // distance: -2 becomes about 26.28, and the object runs the other way round.
    if (c < 0.0)
        c += perimeter;
    const double q = kPi * radius / 2.0; // a quarter arc
    const double left = -length / 2.0;
    const double right = length / 2.0;
    const double top = width / 2.0;
    const double bottom = -width / 2.0;
    // θ: the distance into an arc over the radius (0 on a sharp corner).
    const auto theta = [radius](double into) { return radius > 0.0 ? into / radius : 0.0; };
    // From here the pieces are tested in path order, each bound adding the next piece's length.
    // Distance 0 gives (-4, 2.5) for the sizes above.
    if (c < a)
        return {left + radius + c, top};
    if (c < a + q) {
        const double t = theta(c - a);
        return {right - radius + radius * std::sin(t), top - radius + radius * std::cos(t)};
    }
    if (c < a + q + b)
        return {right, top - radius - (c - a - q)};
    if (c < a + 2.0 * q + b) {
        // Speed 2 and time 7 make distance 14, which lands here: t is about 1.429 and the point
        // about (4.14, -2.49).
        const double t = theta(c - a - q - b);
        return {right - radius + radius * std::cos(t), bottom + radius - radius * std::sin(t)};
    }
    if (c < 2.0 * a + 2.0 * q + b)
        return {right - radius - (c - a - 2.0 * q - b), bottom};
    if (c < 2.0 * a + 3.0 * q + b) {
        const double t = theta(c - 2.0 * a - 2.0 * q - b);
        return {left + radius - radius * std::sin(t), bottom + radius - radius * std::cos(t)};
    }
    if (c < 2.0 * a + 3.0 * q + 2.0 * b)
        return {left, bottom + radius + (c - 2.0 * a - 3.0 * q - b)};
    // The last arc needs no test: it also takes a distance rounded up to the full perimeter, and
    // its end is the path's start.
    const double t = theta(c - 2.0 * a - 3.0 * q - 2.0 * b);
    return {left + radius - radius * std::cos(t), top - radius + radius * std::sin(t)};
}

bool PointOnRoundedRectangle::Valid(double length, double width, double radius, double speed, double time) noexcept
{
    // The finite checks also keep an infinite time out of std::fmod, which would give NaN. Width 5
    // allows a radius up to 2.5, where the straight part along z shrinks to 0.
    return std::isfinite(length) && std::isfinite(width) && std::isfinite(radius) && std::isfinite(speed) &&
        std::isfinite(time) && radius >= 0.0 && length >= 2.0 * radius && width >= 2.0 * radius;
}

void PointOnRoundedRectangle::update()
{
    const double now = gameObject().runtime().time().time;
    if (!Valid(length, width, radius, speed, now)) {
        // Logs only the first refused frame of a run, not every frame.
        if (!m_refused)
            EngineTools::LogError("PointOnRoundedRectangle on \"" + gameObject().name() + "\": length " +
                                  std::to_string(length) + " by width " + std::to_string(width) +
                                  " cannot carry radius " + std::to_string(radius) + "; the object stays");
        m_refused = true;
        return;
    }
    m_refused = false;
    const auto [x, z] = GetCurrentPosition(length, width, radius, speed, now);
    transform().setPosition({static_cast<float>(x), 1.0F, static_cast<float>(z)});
}

} // namespace HotFix_Common

/*
 * Finds where two circles on the x-z plane cross, and draws a pair of circles with their crossing
 * as editor gizmos. The float calculation is static and works from its arguments alone. The
 * drawing does not use it: it converts the two transforms' positions to fixed point, asks the
 * lockstep library for the crossing and converts the points back.
 */
#include "tools/scripts/TestCrossOfCircles.h"

#include "engine/Gizmos.h"
#include "engine/Transform.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"
#include "services/util/EngineTools.h"
#include "services/util/GizmosUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace HotFix_Common {

// Takes the direction from c1 to c2 and turns it both ways by the angle the law of cosines gives.
// With radii 5 and centres (0, 0) and (6, 0), the cosine is 36 / 60 = 0.6 and the points are (3,
// 4) and (3, -4). The centres' y is ignored and the results have y = 0.
std::optional<std::array<Engine::Vector3, 2>> TestCrossOfCircles::CrossPointOf2Circles(const Engine::Vector3& c1,
                                                                                       float r1,
                                                                                       const Engine::Vector3& c2,
                                                                                       float r2)
{
    const float dx = c2.x - c1.x;
    const float dz = c2.z - c1.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // Touching circles pass this test and give the same point twice, up to rounding. A zero r1 is
    // refused because it would be a divisor below.
    if (d > r1 + r2 || d < std::fabs(r1 - r2) || d == 0.0F || r1 == 0.0F)
        return std::nullopt;
    const float phi = std::atan2(dz, dx);
    // For touching circles rounding can push the cosine just past 1, where acos would return NaN.
    const float alpha = std::acos(std::clamp((r1 * r1 - r2 * r2 + d * d) / (2.0F * r1 * d), -1.0F, 1.0F));
    char line[64];
    std::snprintf(line, sizeof line, "%g, %g", static_cast<double>(std::cos(phi - alpha)),
                  static_cast<double>(std::sin(phi - alpha)));
    EngineTools::Log(line);
    return std::array<Engine::Vector3, 2>{
        Engine::Vector3{c1.x + r1 * std::cos(phi + alpha), 0.0F, c1.z + r1 * std::sin(phi + alpha)},
        Engine::Vector3{c1.x + r1 * std::cos(phi - alpha), 0.0F, c1.z + r1 * std::sin(phi - alpha)}};
}

void TestCrossOfCircles::OnDrawGizmos(Engine::Gizmos& gizmos) const
{
    if (!c1 || !c2)
        return;
    const Engine::Color red{1.0F, 0.0F, 0.0F, 1.0F};
    const Engine::Color blue{0.0F, 0.0F, 1.0F, 1.0F};
    GizmosUtils::DrawCircle(c1, r1, 0.1F, red);
    GizmosUtils::DrawCircle(c2, r2, 0.1F, blue);
    GizmosUtils::DrawCircle(c1, r1 * 0.9F, 0.1F, red);
    GizmosUtils::DrawCircle(c2, r2 * 0.9F, 0.1F, blue);
    const auto fix = [](const Engine::Vector3& v) {
        return LockStep::FixVector3(LockStep::Fix64(static_cast<double>(v.x)),
                                    LockStep::Fix64(static_cast<double>(v.y)),
                                    LockStep::Fix64(static_cast<double>(v.z)));
    };
    const Engine::Vector3 a = c1->position();
    const Engine::Vector3 b = c2->position();
    const LockStep::FixVector3 fa = fix(a);
    const LockStep::FixVector3 fb = fix(b);
    // Coincident centres have no crossing: the fixed-point crossing would
    // take its angle from a zero divisor and draw two points on the circle.
    const bool apart = fa.x != fb.x || fa.z != fb.z;
    // The inner circles decide the branch: with both radii 10 and centres 19 apart the outer ones
    // cross, but 9 + 9 = 18 falls short, so the spheres are drawn.
    const auto crossing = apart
        ? LockStep::FixVector3::CrossPointOf2Circles(fa, LockStep::Fix64(static_cast<double>(r1 * 0.9F)), fb,
                                                     LockStep::Fix64(static_cast<double>(r2 * 0.9F)))
        : std::nullopt;
    if (crossing) {
        const Engine::Vector3 p = (*crossing)[0].ToVector3<Engine::Vector3>();
        const Engine::Vector3 q = (*crossing)[1].ToVector3<Engine::Vector3>();
        gizmos.drawLine(p, q);
        gizmos.drawWireSphere(p, 0.1F);
        gizmos.drawWireSphere(q, 0.1F);
    } else {
        gizmos.drawWireSphere(a, r1);
        gizmos.drawWireSphere(b, r2);
    }
}

} // namespace HotFix_Common

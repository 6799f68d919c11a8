/*
 * Settles progress outside the open range from 0 to 1 first, then applies the chosen curve's
 * formula; both bounce curves share one helper.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

float outBounce(float t) noexcept
{
    // Four parabolic arcs of falling heights, meeting 1 at t = 1/2.75, 2/2.75, 2.5/2.75 and 1.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        // Centres t on the arc's lowest point: t = 1.5/2.75 gives 0.75, while either end is
        // 0.5/2.75 away, which adds 0.25 and reaches 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float evaluateEase(Ease ease, float t) noexcept
{
    // The negated test also sends NaN to 0.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * halfPi);
    case Ease::OutSine:
        return std::sin(t * halfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        // The halves meet at t = 0.5, where the second gives -1 + 3 * 0.5 = 0.5.
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutQuint: {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InBounce:
        // The falling bounce turned round in both time and value.
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    }
    return t;
}

} // namespace Engine

/*
 * Evaluates curves and gradients by finding the two keys around a time and interpolating between
 * them. The min-max types choose by mode between fixed values and those keyed lookups, and blend
 * pairs by the caller's random factor. Nothing is cached or changed, so equal arguments give equal
 * results.
 */
#include "engine/effects/Curves.h"

#include <algorithm>

namespace Engine {

float AnimationCurve::evaluate(float t) const noexcept
{
    if (keys.empty())
        return 1.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than t, which needs keys sorted by time. The returns above handled
    // both ends, so a key before it exists. Where two keys share a time, t at that time takes the
    // later key's value, which makes a clean step.
    const auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    // Keys (0.2, 1) and (0.6, 3) at t 0.3 give 1 + 2 * 0.1 / 0.4 = 1.5.
    return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

float MinMaxCurve::evaluate(float t, float random) const noexcept
{
    switch (mode) {
    case Mode::Constant:
        return constant;
    case Mode::Curve:
        return curve.evaluate(t) * curveMultiplier;
    case Mode::TwoCurves: {
        const float lo = curveMin.evaluate(t);
        const float hi = curve.evaluate(t);
        // Blends first, then scales: lo 2, hi 4, random 0.25 and multiplier 3 give 7.5. The
        // constant modes ignore the multiplier.
        return (lo + (hi - lo) * random) * curveMultiplier;
    }
    case Mode::TwoConstants:
        return constantMin + (constantMax - constantMin) * random;
    }
    return constant;
}

float MinMaxCurve::multiplier() const noexcept
{
    switch (mode) {
    case Mode::Constant:
        return constant;
    case Mode::TwoConstants:
        return constantMax;
    case Mode::Curve:
    case Mode::TwoCurves:
        return curveMultiplier;
    }
    return constant;
}

Color multiply(const Color& a, const Color& b) noexcept { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color lerp(const Color& a, const Color& b, float t) noexcept
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Gradient::evaluate(float t) const noexcept
{
    if (keys.empty())
        return {1.0f, 1.0f, 1.0f, 1.0f};
    if (t <= keys.front().time)
        return keys.front().color;
    if (t >= keys.back().time)
        return keys.back().color;
    const auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? lerp(a.color, b.color, (t - a.time) / span) : b.color;
}

Color MinMaxGradient::evaluate(float t, float random) const noexcept
{
    switch (mode) {
    case Mode::Color:
        return color;
    case Mode::Gradient:
        return gradient.evaluate(t);
    case Mode::TwoColors:
        // `color` doubles as the upper end of the pair: random 0 gives colorMin, 1 gives color.
        return lerp(colorMin, color, random);
    }
    return color;
}

} // namespace Engine

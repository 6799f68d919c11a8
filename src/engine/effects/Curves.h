#pragma once
// Values over a normalised time for effects: a piecewise-linear curve, the
// min-max curve of particle settings (a constant, a curve, two curves or two
// constants, picked between by a per-particle random factor) and colour
// gradients. Plain values; any thread.

#include "engine/Color.h"

#include <vector>

namespace Engine {

struct AnimationCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys; // by time; none: the curve is 1 everywhere

    [[nodiscard]] static AnimationCurve linear(float from, float to) { return {{{0.0f, from}, {1.0f, to}}}; }
    // Linear between keys, held before the first and after the last.
    [[nodiscard]] float evaluate(float t) const noexcept;
};

struct MinMaxCurve {
    // Numbered as effect templates store them.
    enum class Mode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
    Mode mode = Mode::Constant;
    float constant = 1.0f;
    float constantMin = 0.0f;
    float constantMax = 1.0f;
    float curveMultiplier = 1.0f;
    AnimationCurve curveMin;
    AnimationCurve curve; // the curve, or the upper of two

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {} // NOLINT: a plain number is a constant curve
    [[nodiscard]] static MinMaxCurve between(float lo, float hi)
    {
        MinMaxCurve c;
        c.mode = Mode::TwoConstants;
        c.constantMin = lo;
        c.constantMax = hi;
        return c;
    }
    [[nodiscard]] static MinMaxCurve ofCurve(AnimationCurve curve, float multiplier = 1.0f)
    {
        MinMaxCurve c;
        c.mode = Mode::Curve;
        c.curve = std::move(curve);
        c.curveMultiplier = multiplier;
        return c;
    }
    // At normalised time `t` (0..1); `random` (0..1) picks between the two of a pair.
    [[nodiscard]] float evaluate(float t, float random = 0.0f) const noexcept;
    // The curve's scale: the constant, the upper of two constants, or the
    // curves' multiplier (what "start lifetime multiplier" reads).
    [[nodiscard]] float multiplier() const noexcept;
};

struct Gradient {
    struct Key {
        float time = 0.0f;
        Color color;
    };
    std::vector<Key> keys; // by time; none: white

    [[nodiscard]] static Gradient between(Color from, Color to) { return {{{0.0f, from}, {1.0f, to}}}; }
    [[nodiscard]] Color evaluate(float t) const noexcept;
};

struct MinMaxGradient {
    enum class Mode { Color, Gradient, TwoColors };
    Mode mode = Mode::Color;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color colorMin{1.0f, 1.0f, 1.0f, 1.0f};
    Gradient gradient;

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : color(c) {}                                        // NOLINT: a plain colour
    MinMaxGradient(Gradient g) : mode(Mode::Gradient), gradient(std::move(g)) {} // NOLINT: a plain gradient
    [[nodiscard]] Color evaluate(float t, float random = 0.0f) const noexcept;
};

[[nodiscard]] Color multiply(const Color& a, const Color& b) noexcept;
[[nodiscard]] Color lerp(const Color& a, const Color& b, float t) noexcept;

} // namespace Engine

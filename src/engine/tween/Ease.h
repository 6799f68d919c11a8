#pragma once
// Easing curves of tweens: each maps the linear progress t in [0, 1] to the
// eased progress, 0 at t = 0 and 1 at t = 1 (bounce and quint overshoot none).

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    OutQuint,
    InBounce,
    OutBounce,
};

// The ease of a tween made without one; sequences run their timeline linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of `t`, which is clamped to [0, 1].
[[nodiscard]] float evaluateEase(Ease ease, float t) noexcept;

} // namespace Engine

#pragma once
// The drawing order of a sprite-like battle view from its world depth:
// nearer the camera (smaller z) draws on top.

#include <cstdint>

namespace HotFix_Common {

class ZOrderUtils {
public:
    ZOrderUtils() = delete;
    // The float product z * -100 truncated toward zero, plus 1770.
    [[nodiscard]] static std::int32_t GetOrder(float z) noexcept
    {
        const float product = z * -100.0F;
        return static_cast<std::int32_t>(product) + 1770;
    }
};

} // namespace HotFix_Common

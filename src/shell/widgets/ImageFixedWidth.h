#pragma once
// Scales a background image to cover the screen: when first updated, the
// image's local scale becomes (a, a, 1), a from the screen size and the
// match value and reference resolution of the canvas scaler above it. The
// scaler's values are taken once, by the first instance of the run, and
// shared by every later one.

#include "engine/Component.h"

class ImageFixedWidth final : public Engine::Component {
public:
    // a for a screen of `width` x `height` under those scaler values.
    [[nodiscard]] static float ScaleFor(float match, float refX, float refY, int width, int height) noexcept;

    static inline float csMatchWidthOrHeight = 0.0f;
    static inline float csReferenceResolutionX = 0.0f;
    static inline float csReferenceResolutionY = 0.0f;
    // Tests only: forgets the shared values.
    static void ResetForTests() noexcept;

protected:
    void start() override;
};

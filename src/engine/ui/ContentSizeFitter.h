#pragma once
// Sizes its object's rectangle to what the graphic on the object needs, per
// axis: unconstrained (the size is left alone) or the preferred size. The
// preferred width of a text is its widest line (hard breaks only); its
// preferred height is its line count times its line height (the font's
// line height at its size, the size itself without a font) times its line
// spacing, counting the lines a wrapping text breaks into at its current
// width when the width is not fitted. An image prefers its sprite's pixel
// size (0 without one). The rectangle is fitted after every frame's updates
// and at once by setLayoutNow. Template fields: "horizontalFit",
// "verticalFit" (0 unconstrained, 2 preferred size).

#include "engine/Component.h"
#include "engine/Vector2.h"

#include <cstdint>

namespace Engine {

class Graphic;

class ContentSizeFitter : public Component {
public:
    enum class FitMode : std::uint8_t { Unconstrained = 0, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Fits the rectangle now (nothing without a RectTransform).
    void setLayoutNow();

    // What `graphic` prefers; `wrapWidth` > 0 breaks a wrapping text's lines there.
    [[nodiscard]] static float PreferredWidth(const Graphic& graphic);
    [[nodiscard]] static float PreferredHeight(const Graphic& graphic, float wrapWidth = 0.0f);

    void deserialize(const nlohmann::json& fields) override;

protected:
    void lateUpdate() override { setLayoutNow(); }
};

} // namespace Engine

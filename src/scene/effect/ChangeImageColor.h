#pragma once
// The side colour of the UI image on its object: ColorBlue or ColorRed;
// nothing without an image. Main thread.

#include "scene/effect/ChangeMagicColor.h"

namespace HotFix_Common {

class ChangeImageColor : public ChangeMagicColor {
public:
    void SetColor(ColorSide side) override;
};

} // namespace HotFix_Common

#pragma once
// Fits the canvas scaler of its object to the screen when created: match
// height (1) when width / height is above 1.775, else match width (0), the
// start scene's rule.

#include "engine/Component.h"

class CanvasFixedWidth final : public Engine::Component {
protected:
    void awake() override;
};

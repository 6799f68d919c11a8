#pragma once
// Gives the text on its object the mini-game build's font, when first
// updated and when that font exists.

#include "engine/Component.h"

class WXFontChange final : public Engine::Component {
protected:
    void start() override;
};

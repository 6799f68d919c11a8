#pragma once
// The click sound of a button: when first updated it listens to the button
// on its object and plays "btn_clicked" on every click.

#include "engine/Component.h"

namespace Engine {
class Button;
}

class ButtonView final : public Engine::Component {
public:
    static constexpr const char* kClickSound = "btn_clicked";
    Engine::Button* btn = nullptr;

protected:
    void start() override;
};

#pragma once
// Shows the native SDK's last status line on the text label of its object,
// every frame while an SDK manager exists (empty text without an SDK object).

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class Text;
} // namespace Engine

class SDKStatus final : public Engine::Component {
public:
    // The label; the object's own text label when not set.
    Engine::Handle<Engine::Text> text;

protected:
    void update() override;
};

#pragma once
// Tints a unit picture by a free colour: "_Color" (r, g, b, a) and
// "_AlphaScale" (a) on the renderer's own material. The renderer is the
// mesh renderer of the object, else its skeleton (the engine's skinned
// renderer). A colour equal to the last one applied (squared distance of the
// four components below 1e-10) changes nothing. Main thread.

#include "engine/Color.h"
#include "engine/Component.h"

namespace HotFix_Common {

class ChangeColor : public Engine::Component {
public:
    void SetColor(float r, float g, float b, float a);

    Engine::Color m_currentColor{0.0F, 0.0F, 0.0F, 0.0F};
};

} // namespace HotFix_Common

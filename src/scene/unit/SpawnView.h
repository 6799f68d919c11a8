#pragma once
// The spawn effect of a unit view object: its effect object ("SpawnEffect"
// unless set), hidden until Show, which plays it in the side's colour. On the
// view object, driven by the unit views. Main thread.

#include "scene/detail/ColorSide.h"

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class GameObject;
}

namespace HotFix_Common {

class SpawnView : public Engine::Component {
public:
    static constexpr const char* kEffectChild = "SpawnEffect";

    // Shows the effect: active, its colour components in `side`, its
    // particle system played from the start.
    void Show(ColorSide side);

    Engine::Handle<Engine::GameObject> View; // the effect object

protected:
    void awake() override;
    // The effect child by its name, when View is not set yet.
    void BindView();
    void start() override;

private:
    bool m_bShown = false;
};

} // namespace HotFix_Common

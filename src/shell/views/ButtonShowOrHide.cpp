/*
 * Slides the button's parent panel by the button's own local y, once at start to hide it and then
 * back and forth on each click.
 */
#include "shell/views/ButtonShowOrHide.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void ButtonShowOrHide::start()
{
    if (auto* button = gameObject().getComponent<Engine::Button>()) {
        Engine::Handle<ButtonShowOrHide> self(this);
        button->addListener([self] {
            if (ButtonShowOrHide* live = self.get())
                live->OnClick();
        });
    }
    m_bShow = false;
    slide(-transform().localPosition().y, 0.01f, false);
}

void ButtonShowOrHide::OnClick()
{
    // The button moves with its parent, so its local y stays constant during a slide: at 80, the
    // start moves the panel by -80, the first click by +80, the next by -80.
    const float step = transform().localPosition().y;
    m_bShow = !m_bShow;
    slide(m_bShow ? step : -step, 0.5f, true);
}

void ButtonShowOrHide::slide(float dy, float seconds, bool bounce)
{
    Engine::Transform* panel = transform().parent();
    if (!panel)
        return;
    auto tween = Engine::Tweens::moveY(*panel, panel->position().y + dy, seconds);
    if (bounce)
        tween->setEase(Engine::Ease::OutBounce);
}

/*
 * Keeps a unit's spawn effect hidden until Show activates it, colours it for the side and restarts
 * its particles; each entry point binds the effect child first, so Show also works before awake or
 * start has run.
 */
#include "scene/unit/SpawnView.h"

#include "scene/effect/ChangeMagicColor.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void SpawnView::awake() { BindView(); }

void SpawnView::BindView()
{
    if (!View.get())
        if (Engine::Transform* child = transform().findChild(kEffectChild))
            View = &child->gameObject();
}

void SpawnView::start()
{
    // A spawn shown before the first frame (the view's InitView) stays shown.
    BindView();
    if (!m_bShown)
        if (Engine::GameObject* view = View.get())
            view->setActive(false);
}

void SpawnView::Show(ColorSide side)
{
    BindView();
    Engine::GameObject* view = View.get();
    if (!view)
        return;
    // Set before start can run, which would otherwise hide the effect again.
    m_bShown = true;
    view->setActive(true);
    ChangeMagicColor::SetColorInChildren(*view, side);
    if (auto* particles = view->getComponent<Engine::ParticleSystem>()) {
        particles->stop();
        particles->clear();
        particles->play();
    }
}

} // namespace HotFix_Common

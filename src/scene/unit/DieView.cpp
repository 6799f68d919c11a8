/*
 * Plays a unit's death and keeps m_playing set until that death is over. Play shows the effect
 * object and starts the effect player and skeleton, whichever exist; an end callback or a tween
 * wait later clears the flag. Callbacks hold a handle to this component, not a raw pointer, so one
 * that fires after its destruction does nothing.
 */
#include "scene/unit/DieView.h"

#include "scene/detail/SceneFind.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/ParticleSystemEndEvent.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace HotFix_Common {

void DieView::awake() { BindView(); }

void DieView::BindView()
{
    // Templates give no fields: the effect object is bound by its name.
    if (!View.get())
        if (Engine::Transform* child = transform().findChild(kEffectChild))
            View = &child->gameObject();
}

void DieView::start()
{
    // A death already shown before the first frame keeps its effect.
    if (!m_playing)
        Disable();
}

// Ends a pending wait together with the component.
void DieView::onDestroy()
{
    if (m_wait)
        m_wait->kill();
    m_wait.reset();
}

void DieView::Disable()
{
    // Disable can be called before awake has run, so the effect object is looked up here as well.
    BindView();
    if (Engine::GameObject* view = View.get())
        view->setActive(false);
}

void DieView::StopAfter(float seconds)
{
    // An older wait is killed first; left running, it would clear m_playing in the middle of a
    // newer death.
    if (m_wait)
        m_wait->kill();
    m_wait.reset();
    // Without a wait the flag drops within this call and no tween is made.
    if (seconds <= 0.0F) {
        m_playing = false;
        return;
    }
    const Engine::Handle<DieView> self(this);
    std::shared_ptr<Engine::Sequence> wait = Engine::Tweens::sequence();
    wait->appendInterval(seconds).appendCallback([self] {
        if (DieView* die = self.get())
            die->m_playing = false;
    });
    m_wait = wait;
}

// Without an effect object nothing plays and m_playing stays as it was. With a 1.2 s death action
// at time scale 1 and a delay of 0.5, the flag stays set for about 1.7 s.
void DieView::Play(float delay)
{
    BindView();
    Engine::GameObject* view = View.get();
    if (!view)
        return;
    m_delay = delay;
    view->setActive(true);
    const Engine::Handle<DieView> self(this);
    AnimationPlay* effect = animationPlay.get();
    if (effect) {
        effect->Play(GameData::g_fTimeScale);
        // The death lasts until the effect's particles end; an effect that
        // cannot report its end does not hold the view.
        if (auto* end = FindInChildren<ParticleSystemEndEvent>(effect->gameObject())) {
            // Assigning the delegate replaces the one from an earlier death, so reuse does not
            // pile up callbacks.
            end->OnParticleSystemEndDelegate = [self] {
                if (DieView* die = self.get())
                    die->m_playing = false;
            };
            m_playing = true;
        }
    }
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    // With no skeleton, the flag depends on the effect branch above alone.
    if (!skeleton || !skeleton->state())
        return;
    Engine::AnimationState& state = *skeleton->state();
    state.timeScale = GameData::g_fTimeScale;
    Engine::TrackEntry* entry = state.setAnimation(0, dieActionName, false);
    if (!entry || effect)
        return; // no such action, or the effect's end counts
    // The delay is read from m_delay when the action completes, not captured at the start.
    entry->onComplete = [self](Engine::TrackEntry&) {
        if (DieView* die = self.get())
            die->StopAfter(die->m_delay);
    };
    m_playing = true;
}

void DieView::Delay(float delay)
{
    m_delay = delay;
    // Set before StopAfter, which clears it at once for a delay of zero; the other order would
    // leave it set for good.
    m_playing = true;
    StopAfter(delay);
}

void DieView::SetTimeScale(float scale)
{
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->state())
        skeleton->state()->timeScale = scale;
    if (AnimationPlay* effect = animationPlay.get(); effect && !m_playing)
        effect->Play(scale);
}

void DieView::SetScale(float scale)
{
    // Scales the skeleton's own object, not the effect object around it.
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->transform().setLocalScale({scale, scale, scale});
}

} // namespace HotFix_Common

/*
 * Runs two endless tween loops from start, one for the ring and one for the finger, each built
 * only if its part is set. SetSize works apart from them: it hides the three frames, lets PickFor
 * choose one and restarts that frame's particles at the new size.
 */
#include "shell/tutorial/IndicatorAnimation.h"

#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/tween/Tweens.h"

void IndicatorAnimation::start()
{
    if (Engine::Transform* circle = Circle.get()) {
        m_circleScale = circle->localScale();
        m_circleLoop = Engine::Tweens::sequence();
        // Both targets come from the x scale: a ring that starts at 1 grows to 1.3 and returns to
        // 1, so the next loop begins without a jump.
        m_circleLoop->append(*Engine::Tweens::scale(*circle, m_circleScale.x + 0.3f, 0.8f));
        m_circleLoop->append(*Engine::Tweens::scale(*circle, m_circleScale.x, 0.8f));
        // Each loop ends with the part it moves: it is never done otherwise.
        m_circleLoop->setLoops(-1).setLink(circle->lifeToken());
    }
    if (Engine::Transform* finger = Finger.get()) {
        m_fingerStart = finger->localPosition();
        m_fingerLoop = Engine::Tweens::sequence();
        m_fingerLoop->append(
            *Engine::Tweens::localMove(*finger, m_fingerStart + Engine::Vector3{30.0f, 30.0f, 0.0f}, 0.7f));
        m_fingerLoop->append(*Engine::Tweens::localMove(*finger, m_fingerStart, 0.7f));
        m_fingerLoop->setLoops(-1).setLink(finger->lifeToken());
    }
}

IndicatorAnimation::FramePick IndicatorAnimation::PickFor(float width, float height) noexcept
{
    // The ratio is tested first: 90 by 50 gives 1.8 and picks Button although both sides are under
    // 100. 90 by 80 gives 1.125 and picks Small, while 100 by 80 fails the strict test and picks
    // Big.
    if (width / height > 1.5f)
        return FramePick::Button;
    if (width < 100.0f && height < 100.0f)
        return FramePick::Small;
    return FramePick::Big;
}

void IndicatorAnimation::SetSize(float width, float height)
{
    for (const Engine::Handle<Engine::Transform>* frame : {&FrameBig, &FrameSmall, &FrameButton})
        if (Engine::Transform* t = frame->get())
            t->gameObject().setActive(false);
    const FramePick pick = PickFor(width, height);
    Engine::Transform* shown = (pick == FramePick::Button      ? FrameButton
                                    : pick == FramePick::Small ? FrameSmall
                                                               : FrameBig)
                                   .get();
    if (!shown)
        return;
    shown->gameObject().setActive(true);
    auto* particles = shown->gameObject().getComponent<Engine::ParticleSystem>();
    if (!particles)
        return;
    particles->main.startSize3D = true;
    particles->main.startSizeX = Engine::MinMaxCurve{width};
    particles->main.startSizeY = Engine::MinMaxCurve{height};
    // Restarted after the sizes are set, so that the emission begins with them.
    particles->stop();
    particles->play();
}

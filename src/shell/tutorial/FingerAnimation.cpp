#include "shell/tutorial/FingerAnimation.h"

#include "engine/tween/Tweens.h"

void FingerAnimation::start()
{
    Engine::Transform* finger = Finger.get();
    if (!finger)
        return;
    m_loop = Engine::Tweens::sequence();
    m_loop->append(*Engine::Tweens::localMove(*finger, {0.5f, -0.5f, 0.0f}, 0.7f));
    m_loop->append(*Engine::Tweens::localMove(*finger, Engine::Vector3::zero(), 0.7f));
    // Ended with the finger it moves: an endless loop is never done otherwise.
    m_loop->setLoops(-1).setLink(finger->lifeToken());
}

#include "shell/views/SkillCheckOn.h"

#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

void SkillCheckOn::start() { takeInitScale(); }

void SkillCheckOn::takeInitScale()
{
    // Once: a call before the first update takes it then, so the bounce
    // never starts from a scale it set itself.
    if (m_bScaleTaken)
        return;
    if (Engine::GameObject* unlock = UnLockImage.get()) {
        m_fInitScale = unlock->transform().localScale().x;
        m_bScaleTaken = true;
    }
}

void SkillCheckOn::SetSkillLock(bool value)
{
    takeInitScale();
    Engine::GameObject* unlock = UnLockImage.get();
    if (!m_bFirstCall && unlock && !unlock->activeSelf() && !value) {
        const float big = 10.0f * m_fInitScale;
        unlock->transform().setLocalScale({big, big, big});
        Engine::Tweens::scale(unlock->transform(), m_fInitScale, 0.5f)->setEase(Engine::Ease::OutBounce);
    }
    if (Engine::GameObject* lock = LockImage.get())
        lock->setActive(value);
    if (unlock)
        unlock->setActive(!value);
    m_bFirstCall = false;
}

#pragma once
// The lock mark of a skill: LockImage while locked, UnLockImage while
// unlocked; an unlock after the first call bounces UnLockImage in from ten
// times its size. The hot-fix screens call SetSkillLock.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class SkillCheckOn final : public Engine::Component {
public:
    // `value` set means locked.
    void SetSkillLock(bool value);

    Engine::Handle<Engine::GameObject> LockImage;
    Engine::Handle<Engine::GameObject> UnLockImage;
    bool m_bFirstCall = true;
    float m_fInitScale = 1.0f; // x scale of UnLockImage at the start

protected:
    void start() override;

private:
    void takeInitScale();
    bool m_bScaleTaken = false;
};

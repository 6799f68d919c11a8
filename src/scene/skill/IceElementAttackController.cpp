/*
 * Steers animation track 0 of the unit through a charge and its release. OnStart plays the attack
 * looped and listens for its events, state_Event notes times and cuts the running loop to the
 * wind-up, and Attack starts the animation anew at the noted point. The listener id and the
 * skeleton it was added to belong together, so Unsubscribe drops both.
 */
#include "scene/skill/IceElementAttackController.h"

#include "scene/unit/UnitControllerBase.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

// Returns a skeleton only if it also has an animation state, so callers use state() without a
// check of their own.
Engine::SkeletonAnimation* IceElementAttackController::UnitSkeleton() const
{
    UnitControllerBase* unit = UnitScene();
    Engine::SkeletonAnimation* skeleton = unit ? unit->skeletonAnimation.get() : nullptr;
    return skeleton && skeleton->state() ? skeleton : nullptr;
}

void IceElementAttackController::Unsubscribe()
{
    // The listener is removed from the skeleton it was added to, which need not be the one the
    // unit has now.
    if (Engine::SkeletonAnimation* skeleton = m_listened.get(); skeleton && skeleton->state())
        skeleton->state()->removeListener(m_listener);
    m_listener = 0;
    m_listened = nullptr;
}

void IceElementAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    Engine::SkeletonAnimation* skeleton = UnitSkeleton();
    if (!skeleton)
        return;
    skeleton->state()->setAnimation(0, "attack1", true);
    // A run that starts before the last one ended would otherwise leave two listeners.
    Unsubscribe();
    m_bLooping = false;
    Engine::Handle<IceElementAttackController> self(this);
    m_listened = skeleton;
    m_listener =
        skeleton->state()->addEventListener([self](Engine::TrackEntry& entry, const Engine::SkeletonEvent& event) {
            if (IceElementAttackController* c = self.get())
                c->state_Event(entry, event);
        });
}

void IceElementAttackController::state_Event(Engine::TrackEntry&, const Engine::SkeletonEvent& event)
{
    if (event.name != "loop" || m_bLooping)
        return;
    Engine::SkeletonAnimation* skeleton = m_listened.get();
    Engine::TrackEntry* current = skeleton && skeleton->state() ? skeleton->state()->current(0) : nullptr;
    if (!current)
        return;
    if (event.intValue == 1) {
        m_fStartTime = current->trackTime;
        // Read before event 2 shortens animationEnd. With event 1 at 0.3, event 2 at 0.9 and an
        // end of 1.5, the loop covers 0.3 to 0.9 and the release 0.9 to 1.5.
        m_fEndTime = current->animationEnd;
    } else if (event.intValue == 2) {
        if (m_fLoopTime == 0.0F)
            m_fLoopTime = current->trackTime;
        current->animationStart = m_fStartTime;
        current->animationEnd = current->trackTime;
        m_bLooping = true;
    }
}

void IceElementAttackController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    Unsubscribe();
    Engine::SkeletonAnimation* skeleton = UnitSkeleton();
    if (!skeleton)
        return;
    Engine::TrackEntry* entry = skeleton->state()->setAnimation(0, "attack1", false);
    // Without both loop times (no events authored, or the action came
    // before them) the whole attack plays.
    if (entry && m_fEndTime > m_fLoopTime) {
        entry->animationStart = m_fLoopTime;
        entry->animationEnd = m_fEndTime;
    }
}

void IceElementAttackController::Stop()
{
    Unsubscribe();
    SkillControllerBase::Stop();
}

} // namespace HotFix_Common

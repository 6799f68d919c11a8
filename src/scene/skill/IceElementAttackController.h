#pragma once
// The charge loop: at a run's start the unit's "attack1" loops, and its
// "loop" events narrow the loop to the wind-up (between the event with
// integer 1 and the one with 2) until the skill's action fires; then the
// rest of "attack1" plays once from the second event to the end (the
// release). Main thread.

#include "scene/skill/SkillControllerBase.h"

#include <cstdint>

namespace Engine {
class SkeletonAnimation;
struct SkeletonEvent;
struct TrackEntry;
} // namespace Engine

namespace HotFix_Common {

class IceElementAttackController : public SkillControllerBase {
public:
    void OnStart(BattleUnitObject* target) override;
    void Attack(std::span<const TargetObject> targets) override;
    // Also lets go of the unit's events: an interrupted run's listener
    // would trap the next "attack1" of another skill in the loop.
    void Stop() override;

    // Animation event handler; only "loop" counts.
    void state_Event(Engine::TrackEntry& entry, const Engine::SkeletonEvent& event);
    [[nodiscard]] bool Subscribed() const noexcept { return m_listener != 0; }

    float m_fStartTime = 0.0F; // track time of the event 1 of this run
    float m_fLoopTime = 0.0F;  // track time of the first event 2, kept for the controller's life
    float m_fEndTime = 0.0F;   // end of "attack1"

private:
    [[nodiscard]] Engine::SkeletonAnimation* UnitSkeleton() const;
    void Unsubscribe();

    Engine::Handle<Engine::SkeletonAnimation> m_listened;
    std::uint64_t m_listener = 0;
    // The window of this run is set: the narrowed loop passes its own events
    // again on every turn, which would move it; they are ignored.
    bool m_bLooping = false;
};

} // namespace HotFix_Common

/*
 * Plays a hero's body clips and a hand overlay on two tracks of the same skeleton animation. The
 * button methods put looping body clips on track 0; HoldCard and ThrowCard work on track 1, and a
 * completion listener empties that track when the throw ends. The listener's id is shared by
 * ThrowCard, State_Complete and onDestroy, and 0 means none is attached. start has to find the
 * hand bone before update moves the child that follows it.
 */
#include "tools/panels/DebugSkeletonTrackMix.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/util/EngineTools.h"

#include <cmath>
#include <cstdio>

namespace HotFix_Common {

namespace {

constexpr float kLoopStart = 0.16666667F;
constexpr float kLoopEnd = 0.6F;
constexpr float kAnimationEnd = 0.73333335F;
// 180 / pi: turns the radians of std::atan2 into degrees for the bone log.
constexpr double kDegrees = 57.29577951308232;

std::string Pair(const char* format, double a, double b)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

} // namespace

// Looked up on every call and not cached, so callers must test the result for null each time.
Engine::SkeletonAnimation* DebugSkeletonTrackMix::Animation() const
{
    return gameObject().getComponent<Engine::SkeletonAnimation>();
}

void DebugSkeletonTrackMix::start()
{
    Engine::SkeletonAnimation* animation = Animation();
    // Leaving here keeps m_hasBone false, so update stays idle and no child is created.
    if (!animation || !animation->state())
        return;
    animation->state()->setAnimation(0, "stand", true);
    if (FindSpecificBone(kHandBone)) {
        m_hasBone = true;
        m_guang = &gameObject().runtime().createObject("guang", &transform())->transform();
    }
}

void DebugSkeletonTrackMix::update()
{
    if (!m_hasBone || !m_guang)
        return;
    Engine::SkeletonAnimation* animation = Animation();
    Engine::Skeleton* skeleton = animation ? animation->skeleton() : nullptr;
    // The bone's worldX and worldY go unconverted into the child's local position, so they are
    // taken as relative to this object. If the bone can't be found in a frame, the child keeps its
    // last place.
    if (const Engine::Bone* bone = skeleton ? skeleton->findBone(kHandBone) : nullptr)
        m_guang->setLocalPosition({bone->worldX, bone->worldY, 0.0F});
}

void DebugSkeletonTrackMix::onDestroy()
{
    // The state may outlive this component: its listener goes first.
    if (Engine::SkeletonAnimation* a = m_completeListener ? Animation() : nullptr; a && a->state())
        a->state()->removeListener(m_completeListener);
    m_completeListener = 0;
}

void DebugSkeletonTrackMix::Stand()
{
    if (Engine::SkeletonAnimation* a = Animation(); a && a->state())
        a->state()->setAnimation(0, "stand", true);
}

void DebugSkeletonTrackMix::Run()
{
    if (Engine::SkeletonAnimation* a = Animation(); a && a->state())
        a->state()->setAnimation(0, "run", true);
}

void DebugSkeletonTrackMix::Attack()
{
    Engine::SkeletonAnimation* a = Animation();
    if (!a || !a->state())
        return;
    // The overlay goes first; a held card pose on track 1 would otherwise go on playing over the
    // attack.
    a->state()->clearTrack(1);
    a->state()->setAnimation(0, "attack1", true);
}

void DebugSkeletonTrackMix::HoldCard()
{
    Engine::SkeletonAnimation* a = Animation();
    if (!a || !a->state())
        return;
    // The first clip plays once and the looping one is queued behind it, so the hand rises and
    // then stays held until ThrowCard or Attack replaces it.
    a->state()->setAnimation(1, "attack3-1", false);
    a->state()->addAnimation(1, "attack3-2", true, 0.0F);
    // Track2Alpha is read only here, so a changed value takes effect at the next HoldCard.
    if (Engine::TrackEntry* entry = a->state()->current(1))
        entry->alpha = Track2Alpha;
}

void DebugSkeletonTrackMix::ThrowCard()
{
    EngineTools::Log("ThrowCard------------------");
    Engine::SkeletonAnimation* a = Animation();
    if (!a || !a->state())
        return;
    a->state()->setAnimation(1, "attack3-3", false);
    // A second throw before the first has completed replaces the listener; without this, two would
    // be attached and only the newer id remembered.
    if (m_completeListener)
        a->state()->removeListener(m_completeListener);
    m_completeListener = a->state()->addCompleteListener([this](Engine::TrackEntry& entry) { State_Complete(entry); });
}

void DebugSkeletonTrackMix::State_Complete(Engine::TrackEntry& entry)
{
    // The listener hangs on the whole state, not on one entry, so completions of the body clips on
    // track 0 arrive here too and must not end the overlay.
    if (entry.trackIndex != 1)
        return;
    EngineTools::Log("State_Complete: " + std::to_string(entry.trackIndex));
    Engine::SkeletonAnimation* a = Animation();
    if (!a || !a->state())
        return;
    // Unsubscribed before the track changes: the listener list is not
    // walked again for this completion.
    a->state()->removeListener(m_completeListener);
    m_completeListener = 0;
    a->state()->setEmptyAnimation(1, 0.0F);
}

void DebugSkeletonTrackMix::State_Event(Engine::TrackEntry& entry, const Engine::SkeletonEvent& event)
{
    EngineTools::Log("State_Event: " + event.name + ", " + std::to_string(entry.trackIndex));
    if (event.name != "loop")
        return;
    // A stored time of 0 means "not set yet", so the first "loop" event of value 2 narrows the
    // entry to 0.1667..0.6 and later ones change nothing until Clear.
    if (event.intValue == 2 && m_fLoopEndTime == 0.0F) {
        m_fLoopEndTime = kLoopEnd;
        entry.animationStart = kLoopStart;
        entry.animationEnd = kLoopEnd;
    } else if (event.intValue == 1 && m_fLoopStartTime == 0.0F) {
        // Value 1 only records times; the entry itself is left alone.
        m_fLoopStartTime = kLoopStart;
        m_fAnimationEndTime = kAnimationEnd;
    }
    EngineTools::Log("m_fLoopStartTime = " + std::to_string(m_fLoopStartTime) + ", m_fLoopEndTime = " +
                     std::to_string(m_fLoopEndTime) + ", trackTime: " + std::to_string(entry.trackTime));
}

void DebugSkeletonTrackMix::Clear()
{
    // Zero re-arms both branches of State_Event. An entry already narrowed keeps its window.
    m_fLoopStartTime = 0.0F;
    m_fLoopEndTime = 0.0F;
    m_fAnimationEndTime = 0.0F;
}

Engine::Bone* DebugSkeletonTrackMix::FindSpecificBone(std::string_view name)
{
    Engine::SkeletonAnimation* a = Animation();
    Engine::Skeleton* skeleton = a ? a->skeleton() : nullptr;
    if (!skeleton) {
        Engine::Log::error("DebugSkeletonTrackMix: no skeleton animation or skeleton on \"" + gameObject().name() +
                           "\"");
        return nullptr;
    }
    // The skeleton owns the bone; start uses the result only as a yes or no, and update searches
    // again by name.
    Engine::Bone* bone = skeleton->findBone(name);
    if (!bone) {
        Engine::Log::warning("Bone '" + std::string(name) + "' not found!");
        return nullptr;
    }
    Engine::Log::print("Found Bone: " + std::string(name));
    Engine::Log::print(Pair("World Position: (%g, %g)", bone->worldX, bone->worldY));
    return bone;
}

void DebugSkeletonTrackMix::TraverseBones()
{
    Engine::SkeletonAnimation* a = Animation();
    Engine::Skeleton* skeleton = a ? a->skeleton() : nullptr;
    if (!skeleton) {
        Engine::Log::error("DebugSkeletonTrackMix: no skeleton animation or skeleton on \"" + gameObject().name() +
                           "\"");
        return;
    }
    for (const Engine::Bone& bone : skeleton->bones()) {
        Engine::Log::print("Bone Name: " + bone.name());
        Engine::Log::print(Pair("World Position: (%g, %g)", bone.worldX, bone.worldY));
        Engine::Log::print(Pair("Local Position: (%g, %g)", bone.x, bone.y));
        char rotation[64];
        // (a, c) is where the bone's x axis points, so its angle is the rotation: a = 0, c = 1
        // gives 90 degrees.
        std::snprintf(rotation, sizeof rotation, "Rotation: %g degrees", std::atan2(bone.c, bone.a) * kDegrees);
        Engine::Log::print(rotation);
        // The scales are the lengths of the two matrix columns: a = 0, c = 2 gives 2 on x. A
        // length has no sign, so a mirrored axis also shows as positive.
        Engine::Log::print(Pair("Scale: (%g, %g)", std::hypot(bone.a, bone.c), std::hypot(bone.b, bone.d)));
        Engine::Log::print("-----------------------------");
    }
}

} // namespace HotFix_Common

#pragma once
// Tries the hero's card throw on a skeleton animation of its own object:
// track 0 the body ("stand", "run", "attack1"), track 1 the overlay of the
// hand ("attack3-1" then "attack3-2" held, "attack3-3" thrown), with the
// loop window that the "loop" events set, and the bone "guang-1" followed by
// an empty child "guang". Its operations are bound to buttons of developer
// scenes; the bone logs go to the engine's log, the rest are information
// logs (silent in this build). Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
struct Bone;
class SkeletonAnimation;
struct SkeletonEvent;
struct TrackEntry;
} // namespace Engine

namespace HotFix_Common {

class DebugSkeletonTrackMix : public Engine::Component {
public:
    static constexpr std::string_view kHandBone = "guang-1";

    void Stand();
    void Run();
    void Attack();
    void HoldCard();
    void ThrowCard();
    void Clear();
    void TraverseBones();
    // The bone of that name, logged; none (logged) without an animation or skeleton or such a bone.
    Engine::Bone* FindSpecificBone(std::string_view name);

    // A track 1 entry's completion: the overlay mixed out at once.
    void State_Complete(Engine::TrackEntry& entry);
    // An animation event of an entry: "loop" 2 and 1 set the loop window.
    void State_Event(Engine::TrackEntry& entry, const Engine::SkeletonEvent& event);

    float Track2Alpha = 1.0F;
    float m_fLoopStartTime = 0.0F;
    float m_fLoopEndTime = 0.0F;
    float m_fAnimationEndTime = 0.0F;

    // The child that follows the hand bone; null without the bone.
    [[nodiscard]] Engine::Transform* Guang() const noexcept { return m_guang; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Engine::SkeletonAnimation* Animation() const;

    Engine::Transform* m_guang = nullptr;
    std::string m_boneName;
    bool m_hasBone = false;
    std::uint64_t m_completeListener = 0;
};

} // namespace HotFix_Common

#pragma once
// The death effect of a unit view object: its effect object ("DieEffect"
// unless set), hidden until the death, and the death action of a skeleton or
// an effect player. While it plays (m_playing) the unit view is not removed:
// until the skeleton's death animation completes, plus m_delay, when there is
// no effect player; until the effect's particle systems end when there is
// one; or for a fixed time (Delay). A die view with nothing that can end
// (neither, a skeleton without the death action, an effect player without an
// end report) never sets m_playing, so its view goes at once. On the view
// object, driven by the unit views. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <memory>
#include <string>

namespace Engine {
class GameObject;
class SkeletonAnimation;
class Tween;
} // namespace Engine

namespace HotFix_Common {

class AnimationPlay;

class DieView : public Engine::Component {
public:
    static constexpr const char* kEffectChild = "DieEffect";

    [[nodiscard]] bool IsPlaying() const noexcept { return m_playing; }
    // Hides the effect object.
    void Disable();
    // Shows the death: the effect object, and the skeleton's death action at
    // the battle's view speed; `delay` s more once it completes.
    void Play(float delay);
    // No animation: the death counts as shown for `delay` s.
    void Delay(float delay);
    void SetTimeScale(float scale);
    void SetScale(float scale);

    std::int32_t cardType = 0;                                   // not read
    Engine::Handle<Engine::SkeletonAnimation> skeletonAnimation; // plays the death action
    std::string dieActionName = "die1";
    Engine::Handle<AnimationPlay> animationPlay; // the death's effect player, or none
    Engine::Handle<Engine::GameObject> View;     // the effect object
    bool m_playing = false;
    float m_delay = 0.0F; // s after the death animation

protected:
    void awake() override;
    // The effect child by its name, when View is not set yet.
    void BindView();
    void start() override;
    void onDestroy() override;

private:
    // Clears m_playing after `seconds` (at once for 0).
    void StopAfter(float seconds);

    std::shared_ptr<Engine::Tween> m_wait;
};

} // namespace HotFix_Common

#pragma once
// A short skeletal animation that follows a transform (the pick-up of a
// treasure over the opener's hero), parked off the map when its animation
// completes, to be reused. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace Engine {
class SkeletonAnimation;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class FloatAnimation : public Engine::Component {
public:
    [[nodiscard]] bool Free() const noexcept { return m_bFree; }
    [[nodiscard]] Engine::SkeletonAnimation* skeletonAnimation() const noexcept { return m_skeletonAnimation.get(); }
    // Keeps the loaded skeleton and listens to its completions.
    void Bind(Engine::SkeletonAnimation& skeleton);
    // Follows `follow`, with the skin `skin` when not empty, playing "open" once.
    void Fly(Engine::Transform* follow, const std::string& skin);
    void SetSkin(const std::string& skin);

    Engine::Handle<Engine::Transform> followTransform;

protected:
    void update() override;

private:
    void Park();

    bool m_bFree = true;
    Engine::Handle<Engine::SkeletonAnimation> m_skeletonAnimation;
};

} // namespace HotFix_Common

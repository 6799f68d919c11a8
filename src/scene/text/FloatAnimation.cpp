/*
 * Moves one reusable animation object along with a target. Fly clears the free flag and starts the
 * clip, and update copies the target's position until Park sets the flag again and moves the
 * object away. Park runs only from the completion listener that Bind installs, so Bind has to come
 * before the first Fly.
 */
#include "scene/text/FloatAnimation.h"

#include "scene/detail/ZOrderUtils.h"
#include "scene/text/FloatText.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

void FloatAnimation::Bind(Engine::SkeletonAnimation& skeleton)
{
    m_skeletonAnimation = &skeleton;
    if (Engine::AnimationState* state = skeleton.state()) {
        // The listener belongs to the skeleton's state and may outlive this component, so it holds
        // a handle and not this.
        const Engine::Handle<FloatAnimation> self(this);
        state->addCompleteListener([self](Engine::TrackEntry&) {
            if (FloatAnimation* animation = self.get())
                animation->Park();
        });
    }
}

void FloatAnimation::Fly(Engine::Transform* follow, const std::string& skin)
{
    followTransform = follow;
    m_bFree = false;
    if (!skin.empty())
        SetSkin(skin);
    if (Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get())
        if (Engine::AnimationState* state = skeleton->state())
            state->setAnimation(0, "open", false);
    // Without this call the object would stay at its parked place until the next update.
    update();
}

void FloatAnimation::SetSkin(const std::string& skin)
{
    if (Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get())
        if (Engine::Skeleton* pose = skeleton->skeleton())
            pose->setSkin(skin);
}

void FloatAnimation::update()
{
    const Engine::Transform* follow = followTransform.get();
    // When the target is lost the object stays where it last was until the clip completes.
    if (m_bFree || !follow)
        return;
    const Engine::Vector3 at = follow->position();
    transform().setPosition(at + Engine::Vector3{0.0F, 2.0F, 0.0F});
    if (Engine::SkeletonAnimation* skeleton = m_skeletonAnimation.get())
        skeleton->setSortingOrder(ZOrderUtils::GetOrder(at.z));
}

void FloatAnimation::Park()
{
    transform().setPosition(FloatText::kRestPosition);
    m_bFree = true;
}

} // namespace HotFix_Common

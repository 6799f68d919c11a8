/*
 * Asks a loader for a skeleton when the component starts and fits the result under this object.
 * The fields read from the template wait until the skeleton arrives, and OnLoaded then applies
 * placement, skin and animation in one go. The skeleton may arrive after this component is gone or
 * going, and in those cases it is destroyed, since nothing else here would own it. The loader has
 * to be set before start, which is the one place that uses it.
 */
#include "scene/effect/AnimationReload.h"

#include "scene/detail/SceneLog.h"
#include "scene/effect/AnimationSkinChange.h"
#include "scene/effect/LookAtCamera.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/effects/EffectFields.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

void AnimationReload::deserialize(const nlohmann::json& fields)
{
    FileName = fields.value("FileName", FileName);
    Engine::readField(fields, "Position", Position, Engine::readVector3);
    Engine::readField(fields, "Rotation", Rotation, Engine::readVector3);
    Engine::readField(fields, "Scale", Scale, Engine::readVector3);
    Animation = fields.value("Animation", Animation);
    Loop = fields.value("Loop", Loop);
    // A present but empty path means this object, while an absent field means no script is
    // expected, so presence needs its own flag.
    if (const auto it = fields.find("Script"); it != fields.end()) {
        m_scriptPath = it->get<std::string>();
        m_bHasScriptPath = true;
    }
}

void AnimationReload::start()
{
    // A Script that was assigned directly takes precedence over the path.
    if (m_bHasScriptPath && !Script) {
        Engine::Transform* at =
            m_scriptPath.empty() || m_scriptPath == "." ? &transform() : transform().find(m_scriptPath);
        Script = at ? at->gameObject().getComponent<AnimationSkinChange>() : nullptr;
        if (!Script)
            LogErrorOnce("AnimationReload: no AnimationSkinChange at \"" + m_scriptPath + "\" under " +
                         gameObject().name());
    }
    if (!loader)
        return;
    // The callback holds a handle: if this component no longer exists, the new skeleton is
    // destroyed on the spot.
    loader->CreateSkeleton(BundleName, FileName,
                           [self = Engine::Handle<AnimationReload>(this)](Engine::SkeletonAnimation* animation) {
                               if (AnimationReload* reload = self.get())
                                   reload->OnLoaded(animation);
                               else if (animation)
                                   animation->gameObject().destroy();
                           });
}

void AnimationReload::onDestroy() { m_bDestroy = true; }

void AnimationReload::OnLoaded(Engine::SkeletonAnimation* animation)
{
    if (!animation)
        return;
    // The handle may still resolve while this object is on its way out, so the destroy flag and
    // the pending state are checked as well.
    if (m_bDestroy || gameObject().isPendingDestroy()) {
        animation->gameObject().destroy();
        return;
    }
    m_skeletonAnimation = animation;
    Engine::GameObject& object = animation->gameObject();
    // The parent comes first, because the local position, rotation and scale below are meant
    // relative to this object.
    object.transform().setParent(&transform(), false);
    object.setName("Animation");
    object.transform().setLocalPosition(Position);
    // Rotation holds Euler angles, not the components of a quaternion.
    object.transform().setLocalRotation(Engine::Quaternion::euler(Rotation.x, Rotation.y, Rotation.z));
    object.transform().setLocalScale(Scale);
    object.addComponent<LookAtCamera>();
    // The skin component, when there is one, chooses the skin; the fixed "blue" is used only
    // without it.
    if (AnimationSkinChange* skin = Script.get())
        skin->ChangeSkin(animation);
    else if (Engine::Skeleton* skeleton = animation->skeleton())
        skeleton->setSkin("blue"); // unchanged when the skeleton has no such skin
    // Animation and Loop are read at this point, so changes made while the skeleton was loading
    // still count.
    if (Engine::AnimationState* state = animation->state())
        state->setAnimation(0, Animation, Loop);
}

} // namespace HotFix_Common

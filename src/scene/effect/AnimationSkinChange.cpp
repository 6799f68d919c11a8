/*
 * Chooses between two skin names by asking the object two levels up whether it is local, then sets
 * the choice on the skeleton passed in.
 */
#include "scene/effect/AnimationSkinChange.h"

#include "battle/view/IUnitIsLocal.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace HotFix_Common {

void AnimationSkinChange::ChangeSkin(Engine::SkeletonAnimation* skeletonAnimation)
{
    Engine::Transform* parent = transform().parent();
    Engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent || !skeletonAnimation || !skeletonAnimation->skeleton())
        return;
    // A grandparent without an IUnitIsLocal counts as not local, so its effect gets "red".
    auto* unit = grandparent->gameObject().getComponent<IUnitIsLocal>();
    skeletonAnimation->skeleton()->setSkin(unit && unit->IsLocal() ? "blue" : "red");
}

} // namespace HotFix_Common

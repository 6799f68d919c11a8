#pragma once
// Gives a late-loaded effect skeleton the skin of its side: "blue" when the
// object that holds the effect (this component's grandparent) shows a unit
// of the local side (IUnitIsLocal), "red" otherwise. Called by
// AnimationReload when the skeleton arrives. Main thread.

#include "engine/Component.h"

namespace Engine {
class SkeletonAnimation;
}

namespace HotFix_Common {

class AnimationSkinChange : public Engine::Component {
public:
    // Nothing without a parent and a grandparent, or without the animation.
    void ChangeSkin(Engine::SkeletonAnimation* skeletonAnimation);
};

} // namespace HotFix_Common

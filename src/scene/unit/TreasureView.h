#pragma once
// A treasure box's effect hook: its effect player stops when the component
// first runs (the box waits closed). Main thread.

#include "scene/effect/AnimationPlay.h"

#include "engine/Component.h"
#include "engine/Handle.h"

namespace HotFix_Common {

class TreasureView : public Engine::Component {
public:
    Engine::Handle<AnimationPlay> animationPlay;

protected:
    void start() override
    {
        if (AnimationPlay* effect = animationPlay.get())
            effect->Stop();
    }
};

} // namespace HotFix_Common

#pragma once
// The on-screen tracker of a unit's drawn part: whether a camera sees a
// renderer of its scene object, and a callback for the first sighting. The
// pool adds it to a skeleton's renderer object; the unit views read it
// (IsUnitInRender). It follows the cameras only: a hidden animation is the
// views' own rule. Main thread.

#include "engine/Component.h"

#include <functional>

namespace HotFix_Common {

class VisibleTrigger : public Engine::Component {
public:
    using OnBecameVisbleDelegate = std::function<void()>;

    bool bIsVisible = false;
    // Called once at the next sighting, then cleared.
    OnBecameVisbleDelegate onBecameVisbleDelegate;

    void onBecameVisible() override
    {
        bIsVisible = true;
        if (OnBecameVisbleDelegate callback = std::move(onBecameVisbleDelegate)) {
            onBecameVisbleDelegate = nullptr;
            callback();
        }
    }
    void onBecameInvisible() override { bIsVisible = false; }
};

} // namespace HotFix_Common

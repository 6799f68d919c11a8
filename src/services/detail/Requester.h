#pragma once
// Whether the requester of an asynchronous load is still there when its result
// arrives: not deleted, and not a scene object (or a component of one) that
// is marked for destruction at the end of this frame.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace ServicesDetail {

[[nodiscard]] inline bool requesterPresent(const Engine::Handle<Engine::Object>& requester) noexcept
{
    Engine::Object* object = requester.get();
    if (object == nullptr)
        return false;
    if (auto* gameObject = dynamic_cast<Engine::GameObject*>(object))
        return !gameObject->isPendingDestroy();
    if (auto* component = dynamic_cast<Engine::Component*>(object))
        return !component->gameObject().isPendingDestroy();
    return true;
}

} // namespace ServicesDetail

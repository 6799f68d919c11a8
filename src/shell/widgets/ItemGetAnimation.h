#pragma once
// A gained item flying to its counter: MoveTo copies the descendant
// "itemPnl", moves the copy under `TopParent` and flies it to `Target`'s
// world position while it shrinks to half size (0.5 s, sine ease-out),
// then calls the action. The copy stays where it lands. Without a target
// the action runs at once.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

class ItemGetAnimation final : public Engine::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kEndScale = 0.5f;

    void MoveTo(std::function<void()> action);

    Engine::Handle<Engine::Transform> TopParent;
    Engine::Handle<Engine::Transform> Target;
};

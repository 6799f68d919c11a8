#pragma once
// Keeps a renderer drawn just above the units at its depth: every rendered
// frame its sorting order is ZOrderUtils::GetOrder of the object's world z,
// plus 1. The renderer is the first one on the object or below it, found
// when the component first runs. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class RenderComponent;
} // namespace Engine

namespace HotFix_Common {

class AutoSortingOrder : public Engine::Component {
public:
    Engine::Handle<Engine::RenderComponent> meshRenderer;

protected:
    void start() override;
    void update() override;
};

} // namespace HotFix_Common

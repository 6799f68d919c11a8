#pragma once
// Keeps its mesh renderer drawn in depth order: every rendered frame the
// sorting order is ZOrderUtils::GetOrder of the object's world depth, plus
// one. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class MeshRenderer;
}

namespace HotFix_Common {

class AutoSortingOrder : public Engine::Component {
public:
    // Found on the object when the component first runs.
    Engine::Handle<Engine::MeshRenderer> meshRenderer;

protected:
    void start() override;
    void update() override;
};

} // namespace HotFix_Common

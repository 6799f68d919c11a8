#include "scene/effect/AutoSortingOrder.h"

#include "scene/detail/ZOrderUtils.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace HotFix_Common {

void AutoSortingOrder::start() { meshRenderer = gameObject().getComponent<Engine::MeshRenderer>(); }

void AutoSortingOrder::update()
{
    if (Engine::MeshRenderer* renderer = meshRenderer.get())
        renderer->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z) + 1);
}

} // namespace HotFix_Common

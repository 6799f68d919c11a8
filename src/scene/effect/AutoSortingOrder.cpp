/*
 * Resolves one renderer in start, then in each update rewrites its sorting order from the object's
 * current world depth, so a moving object is re-sorted as it goes.
 */
#include "scene/effect/AutoSortingOrder.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/ZOrderUtils.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/RenderComponent.h"

namespace HotFix_Common {

void AutoSortingOrder::start()
{
    // A renderer assigned beforehand is kept; the search fills only an empty handle.
    if (!meshRenderer.get())
        meshRenderer = FindInChildren<Engine::RenderComponent>(gameObject());
}

void AutoSortingOrder::update()
{
    if (Engine::RenderComponent* renderer = meshRenderer.get())
        renderer->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z) + 1);
}

} // namespace HotFix_Common

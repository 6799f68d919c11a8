/*
 * Two template flags drive a skeleton part renderer. The shadow flag is written once at start,
 * while the sorting order is copied from the parent's skeleton again in each late update, so a
 * later change of the figure's order reaches the part without a notification.
 */
#include "scene/effect/SkeletonPartsView.h"

#include "engine/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonPartsRenderer.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void SkeletonPartsView::deserialize(const nlohmann::json& fields)
{
    // A missing key keeps the member's current value; a value of the wrong type throws.
    CastShadow = fields.value("CastShadow", CastShadow);
    BindLayerOrder = fields.value("BindLayerOrder", BindLayerOrder);
}

void SkeletonPartsView::start()
{
    if (auto* part = gameObject().getComponent<Engine::SkeletonPartsRenderer>()) {
        part->castShadows = CastShadow;
        part->receiveShadows = CastShadow;
    }
}

void SkeletonPartsView::lateUpdate()
{
    if (!BindLayerOrder)
        return;
    Engine::GameObject* parent = gameObject().parent();
    auto* skeleton = parent ? parent->getComponent<Engine::SkeletonAnimation>() : nullptr;
    auto* part = skeleton ? gameObject().getComponent<Engine::SkeletonPartsRenderer>() : nullptr;
    if (part)
        part->setSortingOrder(skeleton->sortingOrder());
}

} // namespace HotFix_Common

#include "engine/render/DrawList.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"

#include <algorithm>

namespace Engine {

std::size_t DrawList::size() const noexcept
{
    std::size_t n = 0;
    for (const CameraPass& p : passes)
        n += p.items.size();
    return n;
}

std::vector<std::string> DrawList::objectNames() const
{
    std::vector<std::string> out;
    for (const CameraPass& p : passes)
        for (const DrawItem& item : p.items)
            out.push_back(item.objectName);
    return out;
}

DrawList buildDrawList(Runtime& runtime)
{
    RenderRegistry& registry = runtime.rendering();
    const std::vector<Camera*> cameras = registry.activeCameras();
    DrawList list;
    std::vector<std::vector<const Camera*>> seenBy(registry.renderers().size());
    std::vector<DrawItem> emitted;
    std::vector<CanvasLayer*> canvasesInOrder = registry.canvases();
    std::stable_sort(canvasesInOrder.begin(), canvasesInOrder.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layerOrder() < b->layerOrder(); });
    for (const Camera* camera : cameras) {
        CameraPass pass;
        pass.camera = camera;
        const Vector3 eye = camera->transform().position();
        const Vector3 forward = camera->transform().rotation() * Vector3{0.0f, 0.0f, 1.0f};
        const std::vector<RenderComponent*>& renderers = registry.renderers();
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const RenderComponent* r = renderers[i];
            if (!r->isActiveAndEnabled() || !camera->sees(r->gameObject().layer()))
                continue;
            const Bounds bounds = r->worldBounds();
            if (!camera->overlaps(bounds))
                continue;
            seenBy[i].push_back(camera);
            emitted.clear();
            r->emit(emitted);
            for (DrawItem& item : emitted) {
                item.camera = camera;
                item.world = true;
                item.renderQueue = item.material ? item.material->renderQueue() : 3000;
                item.sortingLayer = r->sortingLayer();
                item.sortingOrder = r->sortingOrder();
                item.depth = dot(bounds.center - eye, forward);
                item.sequence = r->id();
                pass.items.push_back(std::move(item));
            }
        }
        std::stable_sort(pass.items.begin(), pass.items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.renderQueue != b.renderQueue)
                return a.renderQueue < b.renderQueue;
            if (a.sortingLayer != b.sortingLayer)
                return a.sortingLayer < b.sortingLayer;
            if (a.sortingOrder != b.sortingOrder)
                return a.sortingOrder < b.sortingOrder;
            if (a.depth != b.depth)
                return a.depth > b.depth; // back to front
            return a.sequence < b.sequence;
        });
        // Canvases drawn by this camera come after its world, in their own order.
        for (CanvasLayer* canvas : canvasesInOrder)
            if (canvas->layerActive() && canvas->layerCamera() == camera)
                canvas->emitLayer(pass.items);
        list.passes.push_back(std::move(pass));
    }
    CameraPass overlay;
    for (CanvasLayer* canvas : canvasesInOrder)
        if (canvas->layerActive() && canvas->layerCamera() == nullptr)
            canvas->emitLayer(overlay.items);
    if (!overlay.items.empty())
        list.passes.push_back(std::move(overlay));

    // Visibility last, so that a callback that changes the scene changes the next frame only.
    const std::vector<RenderComponent*> renderers = registry.renderers();
    for (std::size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i]->isActiveAndEnabled())
            renderers[i]->updateVisibility(seenBy[i]);
        else
            renderers[i]->updateVisibility({});
    return list;
}

} // namespace Engine

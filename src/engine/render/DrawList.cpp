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

namespace {

// The shader, its property values, the "_Color" tint and the detail texture
// of one material under one property block; renderers emit runs of items
// with one material, so it is resolved once per run.
struct Resolved {
    const Material* material = nullptr;
    const PropertyBlock* block = nullptr;
    const Shader* shader = nullptr;
    ShaderParams params;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<const Texture> detail;
    bool tinted = false;
};

void applyMaterial(DrawItem& item, const PropertyBlock* block, Resolved& cache)
{
    if (!item.material)
        return;
    if (cache.material != item.material.get() || cache.block != block) {
        const Material& m = *item.material;
        cache.material = &m;
        cache.block = block;
        cache.shader = m.shader().get();
        cache.params = ShaderParams::Resolve(cache.shader, m, block);
        const MaterialValue* color = block ? block->find("_Color") : nullptr;
        if (!color || !std::holds_alternative<Color>(*color))
            color = m.properties().find("_Color");
        cache.tinted = color && std::holds_alternative<Color>(*color);
        cache.tint = cache.tinted ? std::get<Color>(*color) : Color{1.0f, 1.0f, 1.0f, 1.0f};
        cache.detail = nullptr;
        if (cache.shader && (cache.shader->has(Shader::kNoise) || cache.shader->has(Shader::kDecal))) {
            const char* name = cache.shader->has(Shader::kNoise) ? "_Noise" : "_DecalTex";
            cache.detail = block ? block->getTexture(name) : nullptr;
            if (!cache.detail)
                cache.detail = m.properties().getTexture(name);
        }
    }
    item.shader = cache.shader;
    item.params = cache.params;
    item.detailTexture = cache.detail;
    if (cache.tinted) {
        item.color.r *= cache.tint.r;
        item.color.g *= cache.tint.g;
        item.color.b *= cache.tint.b;
        item.color.a *= cache.tint.a;
    }
}

} // namespace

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
    const auto emitCanvas = [](CanvasLayer& canvas, std::vector<DrawItem>& out) {
        const std::size_t first = out.size();
        canvas.emitLayer(out);
        Resolved resolved;
        for (std::size_t i = first; i < out.size(); ++i)
            applyMaterial(out[i], nullptr, resolved);
    };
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
            r->emitFor(*camera, emitted);
            Resolved resolved;
            for (DrawItem& item : emitted) {
                applyMaterial(item, &r->propertyBlock(), resolved);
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
                emitCanvas(*canvas, pass.items);
        list.passes.push_back(std::move(pass));
    }
    CameraPass overlay;
    for (CanvasLayer* canvas : canvasesInOrder)
        if (canvas->layerActive() && canvas->layerCamera() == nullptr)
            emitCanvas(*canvas, overlay.items);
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

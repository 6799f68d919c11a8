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
    std::uint32_t paramsIndex = 0;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<const Texture> detail;
    bool tinted = false;
};

// `params` is the pass's table: each resolved run adds its values once (or
// shares the entry before it, or the defaults', when equal).
void applyMaterial(DrawItem& item, const PropertyBlock* block, Resolved& cache, std::vector<ShaderParams>& params)
{
    if (!item.material)
        return;
    if (cache.material != item.material.get() || cache.block != block) {
        const Material& m = *item.material;
        cache.material = &m;
        cache.block = block;
        cache.shader = m.shader().get();
        const ShaderParams resolved = ShaderParams::Resolve(cache.shader, m, block);
        if (resolved == params.front())
            cache.paramsIndex = 0;
        else {
            if (!(resolved == params.back()))
                params.push_back(resolved);
            cache.paramsIndex = static_cast<std::uint32_t>(params.size() - 1);
        }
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
    item.paramsIndex = cache.paramsIndex;
    item.detailTexture = cache.detail;
    if (cache.tinted) {
        item.color.r *= cache.tint.r;
        item.color.g *= cache.tint.g;
        item.color.b *= cache.tint.b;
        item.color.a *= cache.tint.a;
    }
}

} // namespace

namespace {

// A world item's place in its pass: sorting these, not the items, keeps the sort cheap.
struct SortKey {
    int renderQueue;
    int sortingLayer;
    int sortingOrder;
    float depth;
    std::uint64_t sequence;
    std::uint32_t index; // into the staged items
};

// What one build keeps per renderer, and the buffers kept between builds
// (the builder runs on the main thread only).
struct Scratch {
    std::vector<std::vector<const Camera*>> seenBy;
    std::vector<Bounds> bounds;
    std::vector<std::uint8_t> boundsKnown;
    std::vector<DrawItem> staged;
    std::vector<SortKey> keys;
    std::vector<CanvasLayer*> canvases;
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

} // namespace

DrawList buildDrawList(Runtime& runtime)
{
    DrawList list;
    buildDrawList(runtime, list);
    return list;
}

void buildDrawList(Runtime& runtime, DrawList& list)
{
    RenderRegistry& registry = runtime.rendering();
    const std::vector<Camera*> cameras = registry.activeCameras();
    const std::vector<RenderComponent*>& renderers = registry.renderers();
    Scratch& s = scratch();
    const std::size_t count = renderers.size();
    if (s.seenBy.size() < count)
        s.seenBy.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        s.seenBy[i].clear();
    // Each renderer's bounds are computed once per build, by the first camera that asks.
    s.bounds.resize(count);
    s.boundsKnown.assign(count, 0);
    s.canvases = registry.canvases();
    std::stable_sort(s.canvases.begin(), s.canvases.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layerOrder() < b->layerOrder(); });
    const auto emitCanvas = [](CanvasLayer& canvas, CameraPass& pass) {
        const std::size_t first = pass.items.size();
        canvas.emitLayer(pass.items);
        Resolved resolved;
        for (std::size_t i = first; i < pass.items.size(); ++i)
            applyMaterial(pass.items[i], nullptr, resolved, pass.params);
    };
    const auto resetParams = [](CameraPass& pass) {
        pass.params.clear();
        pass.params.emplace_back();
    };
    // The passes' item buffers are kept: a frame like the last allocates nothing.
    list.lighting = runtime.renderSettings().lighting();
    list.passes.resize(cameras.size() + 1);
    for (std::size_t c = 0; c < cameras.size(); ++c) {
        const Camera* camera = cameras[c];
        CameraPass& pass = list.passes[c];
        pass.camera = camera;
        pass.items.clear();
        resetParams(pass);
        s.staged.clear();
        s.keys.clear();
        const Vector3 eye = camera->transform().position();
        const Vector3 forward = camera->transform().rotation() * Vector3{0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < count; ++i) {
            const RenderComponent* r = renderers[i];
            if (!r->isActiveAndEnabled() || !camera->sees(r->gameObject().layer()))
                continue;
            if (!s.boundsKnown[i]) {
                s.bounds[i] = r->worldBounds();
                s.boundsKnown[i] = 1;
            }
            const Bounds& bounds = s.bounds[i];
            if (!camera->overlaps(bounds))
                continue;
            s.seenBy[i].push_back(camera);
            const std::size_t first = s.staged.size();
            r->emitFor(*camera, s.staged);
            Resolved resolved;
            const float depth = dot(bounds.center - eye, forward);
            for (std::size_t k = first; k < s.staged.size(); ++k) {
                DrawItem& item = s.staged[k];
                applyMaterial(item, &r->propertyBlock(), resolved, pass.params);
                item.camera = camera;
                item.world = true;
                item.renderQueue = item.material ? item.material->renderQueue() : 3000;
                item.sortingLayer = r->sortingLayer();
                item.sortingOrder = r->sortingOrder();
                item.depth = depth;
                item.sequence = r->id();
                s.keys.push_back({item.renderQueue, item.sortingLayer, item.sortingOrder, item.depth, item.sequence,
                                  static_cast<std::uint32_t>(k)});
            }
        }
        std::stable_sort(s.keys.begin(), s.keys.end(), [](const SortKey& a, const SortKey& b) {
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
        pass.items.reserve(s.keys.size());
        for (const SortKey& key : s.keys)
            pass.items.push_back(std::move(s.staged[key.index]));
        // Canvases drawn by this camera come after its world, in their own order.
        for (CanvasLayer* canvas : s.canvases)
            if (canvas->layerActive() && canvas->layerCamera() == camera)
                emitCanvas(*canvas, pass);
    }
    CameraPass& overlay = list.passes.back();
    overlay.camera = nullptr;
    overlay.items.clear();
    resetParams(overlay);
    for (CanvasLayer* canvas : s.canvases)
        if (canvas->layerActive() && canvas->layerCamera() == nullptr)
            emitCanvas(*canvas, overlay);
    if (overlay.items.empty())
        list.passes.pop_back();
    s.staged.clear();

    // Visibility last, so that a callback that changes the scene changes the next frame only.
    const std::vector<RenderComponent*> snapshot = renderers;
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        if (snapshot[i]->isActiveAndEnabled())
            snapshot[i]->updateVisibility(s.seenBy[i]);
        else
            snapshot[i]->updateVisibility({});
}

} // namespace Engine

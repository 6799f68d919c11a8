/*
 * Keeps the lightmap chosen for each renderer and merges saved scene lightmaps into the runtime's
 * list. Load appends a store's lightmaps first, then shifts its saved renderer indices by the
 * list's former length.
 */
#include "engine/quality/Lightmaps.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/RenderComponent.h"

namespace Engine {

void Lightmaps::assign(const RenderComponent& renderer, RendererLightmap lightmap)
{
    // Keyed by id, so assigning again replaces the earlier entry.
    m_assigned[renderer.id()] = lightmap;
}

std::optional<RendererLightmap> Lightmaps::assignment(const RenderComponent& renderer) const
{
    const auto it = m_assigned.find(renderer.id());
    if (it == m_assigned.end())
        return std::nullopt;
    return it->second;
}

void LightmapStore::applyRendererSettings(int firstIndex) const
{
    Lightmaps& target = gameObject().runtime().lightmaps();
    for (const SavedRenderer& saved : renderers) {
        const RenderComponent* r = saved.renderer.get();
        if (!r)
            continue;
        RendererLightmap l = saved.lightmap;
        // With 3 lightmaps already in the list, a saved index of 1 becomes 4.
        l.index += firstIndex;
        target.assign(*r, l);
    }
}

void LightmapStore::Load(const std::vector<const LightmapStore*>& stores)
{
    for (const LightmapStore* store : stores) {
        if (!store)
            continue;
        Lightmaps& target = store->gameObject().runtime().lightmaps();
        std::vector<LightmapData> list = target.list();
        // Taken before the insert; afterwards the size would point past this store's own
        // lightmaps.
        const int first = static_cast<int>(list.size());
        list.insert(list.end(), store->lightmaps.begin(), store->lightmaps.end());
        target.setList(std::move(list));
        store->applyRendererSettings(first);
    }
}

} // namespace Engine

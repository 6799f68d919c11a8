#include "engine/quality/Lightmaps.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/RenderComponent.h"

namespace Engine {

void Lightmaps::assign(const RenderComponent& renderer, RendererLightmap lightmap)
{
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
        l.index += firstIndex;
        target.assign(*r, l);
    }
}

} // namespace Engine

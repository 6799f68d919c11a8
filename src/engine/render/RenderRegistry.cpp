/*
 * Keeps non-owning pointers to cameras, renderers and canvases, and numbers all three from one
 * counter, so no two registrations share an id. Ids start at 1, so none equals the 0 a
 * RenderComponent holds before awake. Objects must be removed before they die, because the camera
 * queries dereference the stored pointers.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"

#include <algorithm>

namespace Engine {

std::uint64_t RenderRegistry::add(Camera& camera)
{
    m_cameras.push_back(&camera);
    return m_nextId++;
}

void RenderRegistry::remove(Camera& camera) noexcept { std::erase(m_cameras, &camera); }

std::uint64_t RenderRegistry::add(RenderComponent& renderer)
{
    m_renderers.push_back(&renderer);
    return m_nextId++;
}

void RenderRegistry::remove(RenderComponent& renderer) noexcept { std::erase(m_renderers, &renderer); }

std::uint64_t RenderRegistry::add(CanvasLayer& canvas)
{
    m_canvases.push_back(&canvas);
    return m_nextId++;
}

void RenderRegistry::remove(CanvasLayer& canvas) noexcept { std::erase(m_canvases, &canvas); }

std::vector<Camera*> RenderRegistry::activeCameras() const
{
    std::vector<Camera*> out;
    for (Camera* c : m_cameras)
        if (c->isActiveAndEnabled())
            out.push_back(c);
    // Stable, so equal depths keep their registration order: A, B, C with depths 1, 0, 1 come out
    // as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

Camera* RenderRegistry::mainCamera() const noexcept
{
    for (Camera* c : m_cameras)
        if (c->isMain() && c->isActiveAndEnabled())
            return c;
    return nullptr;
}

void RenderRegistry::setSortingLayers(std::vector<std::string> names)
{
    // A missing "Default" goes in front and shifts the rest: {"Back", "Front"} puts "Back" at
    // position 1. Renderers store positions, not names, so those set earlier are not remapped.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    m_sortingLayers = std::move(names);
}

int RenderRegistry::sortingLayerPosition(std::string_view name) const noexcept
{
    for (std::size_t i = 0; i < m_sortingLayers.size(); ++i)
        if (m_sortingLayers[i] == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace Engine

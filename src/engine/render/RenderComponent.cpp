/*
 * Ties a renderer to the runtime's registry and turns each frame's list of cameras into visibility
 * notifications. awake keeps the id the registry hands out, and onDestroy takes the pointer back
 * out. updateVisibility replaces the sorted id list that isVisibleFrom searches, so that order
 * must hold. Subclasses draw with effectiveMaterial, which is also what instanceMaterial copies.
 */
#include "engine/render/RenderComponent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <exception>

namespace Engine {

void RenderComponent::awake() { m_id = gameObject().runtime().rendering().add(*this); }

void RenderComponent::onDestroy() { gameObject().runtime().rendering().remove(*this); }

void RenderComponent::setSortingLayerName(const std::string& name)
{
    const int position = gameObject().runtime().rendering().sortingLayerPosition(name);
    if (position < 0) {
        Log::error("renderer of " + gameObject().name() + ": no sorting layer " + name);
        return;
    }
    m_sortingLayer = position;
}

bool RenderComponent::isVisibleFrom(const Camera& camera) const noexcept
{
    return std::binary_search(m_visibleFrom.begin(), m_visibleFrom.end(), camera.id());
}

std::shared_ptr<const Material> RenderComponent::effectiveMaterial() const
{
    static const std::shared_ptr<const Material> fallback = std::make_shared<Material>("Sprites/Default");
    return m_material ? m_material : fallback;
}

Material& RenderComponent::instanceMaterial()
{
    // Once setMaterial has put in another material, m_material differs from m_instance and a new
    // copy is made. A reference returned earlier belongs to the old copy, so fetch it again after
    // setMaterial.
    if (!hasInstanceMaterial()) {
        m_instance = std::make_shared<Material>(*effectiveMaterial());
        m_material = m_instance;
    }
    return *m_instance;
}

void RenderComponent::updateVisibility(const std::vector<const Camera*>& seenBy)
{
    std::vector<std::uint64_t> now;
    now.reserve(seenBy.size());
    for (const Camera* c : seenBy)
        now.push_back(c->id());
    std::sort(now.begin(), now.end());
    const bool wasVisible = !m_visibleFrom.empty();
    // Must run before m_visibleFrom is overwritten, since both loops compare old ids with new: old
    // {1, 2} and new {2, 3} report camera 3 as true, then camera 1 as false.
    if (m_listener) {
        for (const Camera* c : seenBy)
            if (!std::binary_search(m_visibleFrom.begin(), m_visibleFrom.end(), c->id()))
                m_listener(*c, true);
        // A camera gone since the last frame cannot be named; only live ones are told.
        for (const Camera* c : gameObject().runtime().rendering().cameras())
            if (std::binary_search(m_visibleFrom.begin(), m_visibleFrom.end(), c->id()) &&
                !std::binary_search(now.begin(), now.end(), c->id()))
                m_listener(*c, false);
    }
    m_visibleFrom = std::move(now);
    const bool visible = !m_visibleFrom.empty();
    // Going from camera {1} to camera {2} stops here: the component callbacks follow only a change
    // between none and some.
    if (visible == wasVisible)
        return;
    GameObject& object = gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.componentAt(i);
        if (!c || !c->isActiveAndEnabled())
            continue;
        // A throwing callback is logged and the loop goes on, so the remaining components still
        // get theirs.
        try {
            visible ? c->onBecameVisible() : c->onBecameInvisible();
        } catch (const std::exception& e) {
            Log::error(c->typeName() + " on " + object.name() + ": visibility callback threw: " + e.what());
        } catch (...) {
            Log::error(c->typeName() + " on " + object.name() + ": visibility callback threw");
        }
    }
}

} // namespace Engine

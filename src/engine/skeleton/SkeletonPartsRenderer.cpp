/*
 * Draws a range of a skeleton's slots through the SkeletonAnimation found on the parent object.
 * Enabling enters this component in the owner's part list and disabling takes it out again.
 * Drawing and bounds both ask the owner's player for the quads of the same slot range, placed by
 * this object's own transform.
 */
#include "engine/skeleton/SkeletonPartsRenderer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

void SkeletonPartsRenderer::deserialize(const nlohmann::json& fields)
{
    RenderComponent::deserialize(fields);
    // A missing key keeps the member's present value, so a template changes just the fields it
    // names.
    slots.begin = fields.value("startSlot", slots.begin);
    slots.end = fields.value("endSlot", slots.end);
    castShadows = fields.value("castShadows", castShadows);
    receiveShadows = fields.value("receiveShadows", receiveShadows);
    setSortingOrder(fields.value("sortingOrder", sortingOrder()));
}

void SkeletonPartsRenderer::onEnable()
{
    GameObject* parent = gameObject().parent();
    m_owner = parent ? parent->getComponent<SkeletonAnimation>() : nullptr;
    if (m_owner)
        m_owner->m_parts.push_back(this);
}

void SkeletonPartsRenderer::onDisable()
{
    if (m_owner) {
        auto& parts = m_owner->m_parts;
        parts.erase(std::remove(parts.begin(), parts.end(), this), parts.end());
    }
    m_owner = nullptr;
}

void SkeletonPartsRenderer::emit(std::vector<DrawItem>& out) const
{
    if (!m_owner)
        return;
    DrawItem base;
    base.objectName = gameObject().name();
    base.material = effectiveMaterial();
    m_owner->player().appendQuads(out, transform().localToWorldMatrix(), Color{1.0f, 1.0f, 1.0f, 1.0f}, base, slots);
}

Bounds SkeletonPartsRenderer::worldBounds() const
{
    const std::optional<Bounds> quads =
        m_owner ? m_owner->player().quadBounds(transform().localToWorldMatrix(), slots) : std::nullopt;
    // Without an owner, or when the player reports no quads, the bounds fall back to this object's
    // position.
    return quads ? *quads : Bounds{transform().position(), {}};
}

} // namespace Engine

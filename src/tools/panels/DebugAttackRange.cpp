/*
 * Shares one loaded material among many range decals. The manager loads it asynchronously and
 * hands out copies; each DebugAttackRange takes a copy when it starts, and SetColor and SetSize
 * then adjust that decal alone. Both setters depend on the projector that start creates.
 */
#include "tools/panels/DebugAttackRange.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/effects/DecalProjector.h"
#include "engine/render/Material.h"
#include "services/assets/ABManager.h"
#include "services/assets/SimpleLoader.h"
#include "services/media/SkeletonAnimUtils.h"

#include <string>

namespace HotFix_Common {

std::shared_ptr<Engine::Material> DebugResourcesManager::GetAttackRangeMaterial() const
{
    // A copy per caller keeps one decal's tint or keyword from showing on the others.
    return m_matAttackRange ? std::make_shared<Engine::Material>(*m_matAttackRange) : nullptr;
}

void DebugResourcesManager::start()
{
    // The load may finish after this component is gone, so the callback holds a handle and checks
    // it instead of capturing this.
    const Engine::Handle<DebugResourcesManager> self(this);
    SimpleLoader::LoadAsync<Engine::Material>(
        ABManager::TemplateBattle, std::string(kMaterialName), Engine::Handle<Engine::Object>(&gameObject()),
        [self](std::shared_ptr<Engine::Material> material) {
            if (DebugResourcesManager* manager = self.get())
                manager->m_matAttackRange = std::move(material);
        },
        "Res/");
}

void DebugAttackRange::start()
{
    m_projector = gameObject().addComponent<Engine::DecalProjector>();
    if (std::shared_ptr<Engine::Material> material = DebugResourcesManager::getInstance()->GetAttackRangeMaterial())
        m_projector->setMaterial(std::move(material));
}

void DebugAttackRange::SetColor(const Engine::Color& color)
{
    baseColor = color;
    // No projector exists before start, so only the field changes then.
    if (!m_projector)
        return;
    m_projector->color = color;
    if (m_projector->material())
        m_projector->instanceMaterial().properties().setColor("_BaseColor", color);
}

void DebugAttackRange::SetSize(const Engine::Vector3& size, const Engine::Vector3& pivotAt, float rotation)
{
    pivot = pivotAt;
    decalLayerMask = 2;
    if (!m_projector)
        return;
    transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    m_projector->rotation = rotation;
    // The decal is flat: size.z is not used.
    m_projector->size = {size.x, size.y};
    if (m_projector->material())
        m_projector->instanceMaterial().enableKeyword("_TYPE_RECTANGLE");
}

} // namespace HotFix_Common

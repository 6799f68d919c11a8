/*
 * Aims a turret each frame at the start target of its owner's current skill, and leaves it as it
 * last stood when the owner, skill, target or target's view is missing.
 */
#include "scene/unit/TowerLookAtTarget.h"

#include "battle/model/skill/SkillData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace HotFix_Common {

void TowerLookAtTarget::SetUnit(const BattleUnitObject& owner) { unit = owner.weak_from_this(); }

void TowerLookAtTarget::update()
{
    const std::shared_ptr<const BattleUnitObject> owner = unit.lock();
    if (!owner || !owner->m_viewController || !owner->m_currentSkill)
        return;
    const BattleUnitObject* target = owner->m_currentSkill->StartTarget();
    if (!target || !target->m_viewController)
        return;
    const std::optional<Engine::Vector3> at = target->m_viewController->ViewPosition();
    if (!at)
        return;
    // The turret's own height replaces the target's, so with a zero Offset.y it turns without
    // tilting.
    const Engine::Vector3 own = transform().position();
    transform().lookAt({at->x + Offset.x, own.y + Offset.y, at->z + Offset.z});
}

} // namespace HotFix_Common

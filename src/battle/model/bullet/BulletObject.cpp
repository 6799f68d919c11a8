/*
 * Flies a bullet to a landing point fixed at its start, by elapsed time and not by contact, then
 * applies the hurt and the node's child action. Create resets the object for a new flight and may
 * ask for a view; OnLogic moves it and calls OnEnd when the flight time is used up. The view comes
 * through a callback, so a flight number tells an answer for an earlier flight from one for this
 * flight. A finished bullet is marked killed and can be created anew.
 */
#include "battle/model/bullet/BulletObject.h"

#include "battle/core/GameData.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/BattleViews.h"
#include "battle/view/UnitController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// A maker and a skill whose shots always fly 0.8 s, whatever the distance.
constexpr std::int32_t kFixedFlightUnitId = 310;
constexpr std::int32_t kFixedFlightSkillId = 75;
constexpr Fix64 kFixedFlightTime = Fix64::FromRaw(3276);
// A zero flight time becomes two logic frames.
constexpr Fix64 kTwoFrames = Fix64::FromRaw(546);

} // namespace

// Starts at the maker's own position, so here the maker must not be null; the longer overload
// accepts a null one.
void BulletObject::Create(SkillTargetData& skillTargetData, BattleUnitObject* maker, const TargetObject& target,
                          Fix64 speed, const HurtObject& hurtObject)
{
    Create(skillTargetData, maker, maker->m_fixv3LogicPosition, target, speed, hurtObject);
}

void BulletObject::Create(SkillTargetData& skillTargetData, BattleUnitObject* maker, FixVector3 startPosition,
                          const TargetObject& target, Fix64 speed, const HurtObject& hurtObject)
{
    // Comes first, so that the view request at the end carries the new flight's number.
    Restart();
    m_fixActuallyFlyTime = Fix64::Zero;
    m_skillTargetData = &skillTargetData;
    m_bulletSkin = &skillTargetData.BulletSkin();
    m_maker = maker;
    m_target = target;
    m_fixSpeed = speed;
    // The bullet works on its own copy, so one hurt object can serve several bullets, each with
    // its own target and maker.
    m_hurtObject.emplace(hurtObject);
    m_hurtObject->Target(target.m_target);
    m_hurtObject->Maker(maker);
    const FixVector3 unitPosition = target.m_target ? target.m_target->m_fixv3LogicPosition : target.m_targetPosition;
    // Flight runs on the ground plane. Both ends are fixed here: a target that moves later does
    // not bend the path, but it is still the one hurt on landing.
    m_fixv3LogicPosition = FixVector3(startPosition.x, Fix64::Zero, startPosition.z);
    m_targetPosition = FixVector3(unitPosition.x, Fix64::Zero, unitPosition.z);
    m_fixDirection = (m_targetPosition - m_fixv3LogicPosition).GetNormalized();
    // The distance includes height, unlike the path: 10 units at speed 5 take 2 s. A speed of zero
    // or less gives zero, replaced further down.
    m_fixTotalTime = speed > Fix64::Zero ? FixVector3::Distance(startPosition, unitPosition) / speed : Fix64::Zero;
    const bool fixedUnit = maker && maker->m_unitBase && maker->m_unitBase->m_id == kFixedFlightUnitId;
    const bool fixedSkill = skillTargetData.Skill() && skillTargetData.Skill()->skillId() == kFixedFlightSkillId;
    // Only the time changes, not the speed, so Move may stop short of the target or pass it;
    // OnLogic sets the exact landing point at the end.
    if (fixedUnit || fixedSkill)
        m_fixTotalTime = kFixedFlightTime;
    // With a frame of 273 raw, two calls of OnLogic move the bullet to 546 and the third lands it.
    if (m_fixTotalTime == Fix64::Zero)
        m_fixTotalTime = kTwoFrames;
    const auto rendered = [](const BattleUnitObject* unit) {
        return unit && unit->m_viewController && unit->m_viewController->IsUnitInRender();
    };
    // One end in render is enough for a view; otherwise the bullet flies in logic alone.
    if (rendered(maker) || rendered(target.m_target))
        RequestView(false);
}

void BulletObject::Restart()
{
    m_bKilled = false;
    // Bullets are reused, so the same object may be on flight 2 when a view asked for in flight 1
    // arrives.
    ++m_nFlight;
    // A view of an earlier flight went back to the pool when that flight ended.
    m_bulletController = nullptr;
    m_sceneObject = nullptr;
}

void BulletObject::RequestView(bool lineView)
{
    // Without a view manager no view comes: the request (a callback on the
    // heap) is not made at all.
    if (!m_bulletSkin || !m_bulletSkin->Skin() || !BattleViews::HasBullets())
        return;
    // Held weakly, so a waiting request does not keep the bullet alive.
    const std::weak_ptr<BulletObject> self = weak_from_this();
    const std::uint32_t flight = m_nFlight;
    BattleViews::Bullets().GetBullet(*m_bulletSkin->Skin(), [self, flight, lineView](BulletController& view) {
        const std::shared_ptr<BulletObject> bullet = self.lock();
        // The view is handed back if the bullet is gone, on another flight, already landed or
        // already has a view.
        if (!bullet || bullet->m_nFlight != flight || bullet->m_bKilled || bullet->m_bulletController) {
            view.Remove();
            return;
        }
        bullet->m_bulletController = &view;
        view.Bind(*bullet);
        // A line bullet's view gets no mover speed; its scene object is kept here instead.
        if (lineView) {
            view.SetMoverSpeed(0.0F);
            bullet->m_sceneObject = view.SceneObject();
        }
        view.BulletStart();
    });
}

void BulletObject::EndView(BattleUnitObject* unit)
{
    if (BulletController* view = m_bulletController) {
        // The pointers are emptied before the call, so a second EndView does nothing.
        m_bulletController = nullptr;
        m_sceneObject = nullptr;
        view->OnEnd(unit);
    }
}

bool BulletObject::CanShowAnimation() const
{
    const BattleUnitObject* unit = m_target.m_target;
    return unit && unit->m_viewController && unit->m_viewController->HitPoint().has_value();
}

std::optional<Engine::Vector3> BulletObject::GetMoveTarget() const
{
    const BattleUnitObject* unit = m_target.m_target;
    if (!unit || !unit->m_viewController)
        return std::nullopt;
    return unit->m_viewController->HitPoint();
}

void BulletObject::updateRenderPosition(RenderFraction interpolation)
{
    if (m_bulletController)
        m_bulletController->UpdateRenderPosition(interpolation);
}

void BulletObject::Clear()
{
    // Ends the flight without landing: no hurt, no split and no child action. The target is still
    // told that the bullet is no longer coming.
    m_bKilled = true;
    if (m_target.m_target)
        m_target.m_target->removeAttackMeBulletObj(this);
    m_sceneObject = nullptr;
    if (BulletController* view = m_bulletController) {
        m_bulletController = nullptr;
        view->Remove();
    }
}

// Destroys the scene object and leaves the flight state as it is; the bullet is not marked killed
// here.
void BulletObject::DestroyView()
{
    m_sceneObject = nullptr;
    if (BulletController* view = m_bulletController) {
        m_bulletController = nullptr;
        view->DestroySceneObject();
    }
}

void BulletObject::Move(Fix64 dt) { m_fixv3LogicPosition += (m_fixDirection * m_fixSpeed) * dt; }

void BulletObject::OnLogic(Fix64 dt)
{
    if (!m_skillTargetData)
        return;
    // Tested before the move, so the step that uses up the time still moves the bullet and the
    // landing falls in the next call.
    if (m_fixActuallyFlyTime >= m_fixTotalTime) {
        m_fixv3LogicPosition = m_targetPosition;
        OnEnd(nullptr);
        return;
    }
    Move(dt);
    m_fixActuallyFlyTime += dt;
}

// The argument is not used; the unit hit comes from the stored target, and may be null for a shot
// at a point.
void BulletObject::OnEnd(BattleUnitObject*)
{
    if (!m_skillTargetData)
        return;
    // Marked finished only at the end: a split takes finished bullets of this
    // node's cache, and this one must not be taken while it still lands.
    SkillTargetData& node = *m_skillTargetData;
    BattleUnitObject* unit = m_target.m_target;
    // Bullets made by a split are marked as split and do not split again, which keeps one shot
    // from multiplying at every landing.
    if (!m_bSplited && m_bulletSkin && m_bulletSkin->HitSplit() && !m_bulletSkin->HitSplit()->empty() && m_hurtObject) {
        // Copies: the split may restart bullets of this node.
        const HurtObject hurt = *m_hurtObject;
        const FixVector3 position = m_fixv3LogicPosition;
        const FixVector3 direction = m_fixDirection;
        switch (m_bulletSkin->HitSplitType()) {
        case BulletSkin::BulletSplitType::Nearest:
            BulletFactory::CreateNearestHitSplitBullet(node, position, direction, m_fixSpeed, m_maker, hurt, unit);
            break;
        case BulletSkin::BulletSplitType::Angle:
            BulletFactory::CreateHitSplitBullet(node, position, direction, m_fixSpeed, m_maker, hurt, unit);
            break;
        default:
            break;
        }
    }
    // The hurt is applied before the child action, so the node's children act on a target that has
    // already taken the hit.
    if (m_hurtObject)
        m_hurtObject->start(m_target);
    node.DoChildAction(&m_target, node);
    // Landed: the target no longer has this bullet flying at it.
    if (unit)
        unit->removeAttackMeBulletObj(this);
    EndView(unit);
    m_bKilled = true;
}

} // namespace HotFix_Common

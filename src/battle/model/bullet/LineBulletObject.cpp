/*
 * Flies a shot along a fixed direction for a limited time and tests one unit after each step: the
 * nearest one the troop manager returns outside the exclusion list. Create sets the whole flight
 * up before a view is requested, and OnLogic then moves, tests and ends it. A hit or the end of
 * the range both finish in OnEnd, but only a hit starts the hurt object first.
 */
#include "battle/model/bullet/LineBulletObject.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// How close a step must pass a unit, beyond the unit's width.
constexpr Fix64 kLineHitReach = Fix64::FromRaw(1843);

} // namespace

// Also serves a bullet that flies again, so it resets what the last flight left behind: time,
// target, split flag, exclusions and hurt object. The view is requested last, when the flight's
// state is complete.
void LineBulletObject::Create(SkillTargetData& skillTargetData, BattleUnitObject* maker, FixVector3 position,
                              FixVector3 direction, Fix64 speed, const HurtObject* hurtObject,
                              std::span<BattleUnitObject* const> excludeUnits)
{
    Restart();
    m_fixActuallyFlyTime = Fix64::Zero;
    m_skillTargetData = &skillTargetData;
    m_bulletSkin = &skillTargetData.BulletSkin();
    m_maker = maker;
    m_target = TargetObject();
    m_fixSpeed = speed;
    m_fixv3LogicPosition = position;
    m_targetPosition = FixVector3::Infinity;
    m_fixDirection = direction;
    m_bSplited = false;
    // Assigned in place: a bullet that flies again keeps its list.
    m_listExclude.assign(excludeUnits.begin(), excludeUnits.end());
    // Range over speed: a distance of 10 at speed 5 flies 2 s. A speed of zero or less skips the
    // division and gives no flight time, so the first tick ends the bullet.
    m_fixTotalTime = speed > Fix64::Zero ? skillTargetData.AttackDistance() / speed : Fix64::Zero;
    if (hurtObject) {
        m_hurtObject.emplace(*hurtObject);
        // The unit is not known until a step passes one, so the bullet's own copy starts without a
        // target; OnLogic supplies it on a hit.
        m_hurtObject->Target(nullptr);
    } else {
        m_hurtObject.reset();
        m_fixTotalTime = m_fixTotalTime / 2;
    }
    RequestView(true);
}

void LineBulletObject::OnLogic(Fix64 dt)
{
    if (!m_skillTargetData)
        return;
    const FixVector3 old = m_fixv3LogicPosition;
    // Checked before moving, so the last step may overshoot the range. With 1 s of flight and
    // ticks of 0.4 s, the bullet moves in three ticks and ends in the fourth.
    if (m_fixActuallyFlyTime >= m_fixTotalTime) {
        OnEnd(nullptr);
        return;
    }
    Move(dt);
    m_fixActuallyFlyTime += dt;
    if (!m_maker || !m_maker->m_player || !m_maker->m_player->m_troop) {
        FollowWithView();
        return;
    }
    const TargetObject nearest =
        GameData::g_troopManager->getNearestTarget(*m_maker->m_player->m_troop, m_fixv3LogicPosition, m_listExclude);
    BattleUnitObject* unit = nearest.m_target;
    if (!unit) {
        FollowWithView();
        return;
    }
    const FixVector3 now = m_fixv3LogicPosition;
    const Fix64 tx = unit->m_fixv3LogicPosition.x;
    const Fix64 tz = unit->m_fixv3LogicPosition.z;
    // A cheap first test: the unit must lie strictly between the step's ends on x or on z. One
    // axis is enough, as a step along x alone has no extent in z. A unit far off to the side can
    // still pass, so the distance below decides.
    const bool crossed = (Fix64::Min(old.x, now.x) < tx && tx < Fix64::Max(old.x, now.x)) ||
        (Fix64::Min(old.z, now.z) < tz && tz < Fix64::Max(old.z, now.z));
    if (crossed) {
        const Fix64 width = unit->m_unitBase ? unit->m_unitBase->m_unitWidth : Fix64::Zero;
        // The unit's point takes the bullet's height, so the unit's own height does not count.
        const Fix64 distance = FixVector3::distancePoint2Line(FixVector3(tx, now.y, tz), old, now);
        // A shot without a hurt object never ends on a unit; it flies on until its time is over.
        if (distance <= kLineHitReach + width && m_hurtObject) {
            m_hurtObject->start(TargetObject(unit, Fix64::Zero));
            OnEnd(unit);
        }
        return;
    }
    FollowWithView();
}

void LineBulletObject::FollowWithView()
{
    // The view only: its scene object keeps its own height.
    if (!m_sceneObject)
        return;
    Engine::Transform& transform = m_sceneObject->transform();
    Engine::Vector3 placed = m_fixv3LogicPosition.ToVector3<Engine::Vector3>();
    placed.y = transform.localPosition().y;
    transform.setLocalPosition(placed);
}

bool LineBulletObject::CanShowAnimation() const { return true; }

void LineBulletObject::OnEnd(BattleUnitObject* target)
{
    m_bKilled = true;
    EndView(target);
}

} // namespace HotFix_Common

#pragma once
// The bullets of the battle: one static list of the bullets in flight, in
// creation order, advanced first in every logic frame. The bullet objects
// belong to the firing nodes' caches; the list shares them so that a bullet
// whose node was destroyed still takes its last step. The battle globals make
// the one instance (it has no state).

#include "battle/detail/BlockPool.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <memory>
#include <span>

namespace HotFix_Common {

class BattleUnitObject;
class BulletObject;
class HurtObject;
class LineBulletObject;
class SkillTargetData;
class TargetObject;

class BulletFactory {
public:
    BulletFactory() = default;

    // Every bullet's OnLogic by index (bullets appended during the pass, by
    // hit splits, are reached in the same pass), then the finished ones
    // removed from the back.
    void updateLogic(LockStep::Fix64 dt);
    // Destroys every bullet's view and empties the list; the bullets stay in
    // their nodes' caches.
    void Clear();
    // Fires the node's bullets: a SPLIT skin fans one line bullet per split
    // angle toward the first target; otherwise one single bullet per live
    // target; with no target a hero fires one harmless line bullet ahead.
    static void CreateBullet(SkillTargetData& skillTarget, BattleUnitObject* maker, std::span<const TargetObject> list,
                             const HurtObject& hurtObject);
    // A landing bullet's split into line bullets at the skin's hit-split angles.
    static void CreateHitSplitBullet(SkillTargetData& skillTargetData, LockStep::FixVector3 position,
                                     LockStep::FixVector3 direction, LockStep::Fix64 speed, BattleUnitObject* maker,
                                     const HurtObject& hurtObject, BattleUnitObject* excludeUnit);
    // A landing bullet's split into single bullets at the nearest other
    // targets in range, and line bullets for the angles left over.
    static void CreateNearestHitSplitBullet(SkillTargetData& skillTargetData, LockStep::FixVector3 position,
                                            LockStep::FixVector3 direction, LockStep::Fix64 speed,
                                            BattleUnitObject* maker, const HurtObject& hurtObject,
                                            BattleUnitObject* excludeUnit);

    // A finished single or line bullet of the node's cache, or a new one
    // cached there; listed in g_listBullets either way.
    static BulletObject& SingleBullet(SkillTargetData& node);
    static LineBulletObject& LineBullet(SkillTargetData& node);

    // Recycled blocks: the list grows whenever more bullets fly than ever.
    static detail::PoolList<std::shared_ptr<BulletObject>> g_listBullets;
};

} // namespace HotFix_Common

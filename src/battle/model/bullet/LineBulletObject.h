#pragma once
// A straight shot over the node's attack distance: each tick it tests the
// enemy nearest to it and hurts that unit when its step passed it closely
// enough, ending there; otherwise it ends at the end of its range. It never
// splits. Owned and listed like a single bullet.

#include "battle/detail/BlockPool.h"
#include "battle/model/bullet/BulletObject.h"

#include <span>
#include <vector>

namespace HotFix_Common {

class LineBulletObject : public BulletObject {
public:
    // Starts at `position` along `direction` (taken as given); without a hurt
    // object it flies half the range and hurts nobody.
    void Create(SkillTargetData& skillTargetData, BattleUnitObject* maker, LockStep::FixVector3 position,
                LockStep::FixVector3 direction, LockStep::Fix64 speed, const HurtObject* hurtObject,
                std::span<BattleUnitObject* const> excludeUnits);

    void OnLogic(LockStep::Fix64 dt) override;
    void OnEnd(BattleUnitObject* target) override;
    [[nodiscard]] bool CanShowAnimation() const override;

    [[nodiscard]] std::span<BattleUnitObject* const> Exclusions() const noexcept { return m_listExclude; }

private:
    // A step that hit nothing moves the bound view's scene object to the
    // bullet's x and z (its own height kept).
    void FollowWithView();

    // Never hit by this flight; recycled blocks (detail::PoolList), as a new
    // node's first split shots fill it.
    detail::PoolList<BattleUnitObject*> m_listExclude;
};

} // namespace HotFix_Common

#pragma once
// The moving, fighting unit of soldier cards, and the base of the hero and
// the building: the skills that fire on events (creation, entering the
// battle, the first attack, death) and the decision chain of every frame
// without a running skill: attack, else walk to a forced point, a locked
// enemy, the next point of the lane, the enemy the hero sees, the enemy hero
// or crystal, or back to the own hero. Made by UnitFactory::make.

#include "battle/model/skill/SkillBase.h"
#include "battle/model/unit/BattleUnitObject.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <memory>

namespace HotFix_Common {

class UnitSoldier : public BattleUnitObject {
public:
    // A bare soldier without row (tests).
    UnitSoldier() { m_type = CardType::Soldier; }
    // A hero row on a player of race level 5 or less loses its special skill.
    UnitSoldier(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel);

    // Kind Soldier, movable, attackable; properties; the view.
    void onCreate() override;
    // Enters the battle; once the entry delay is over the first OnCreate skill starts, once.
    void PlaceInBattle() override;
    // Entering the battle, then the decision chain or the running skill.
    void OnLogic(LockStep::Fix64 dt) override;
    // The running skill stops, the first OnDie skill starts, the view plays the death.
    void onDie() override;
    // The decision chain; the first step that acts ends it.
    void doAttackOrMove(LockStep::Fix64 dt) override;
    // Drops the path and the lane point walked to.
    void ClearPath() override;

    // The first frame an enemy is in vision: Delay cool-downs start up to the
    // first OnEnter skill, which starts; the first frame a target is within
    // the normal attack's reach: the first OnStartAttack skill starts.
    void onEnterBattle();
    // Follows the own hero: starts beyond 2, stops within 0.5 (hysteresis).
    void FollowHero();

    // The lane point walked to; Infinity for none.
    LockStep::FixVector3 m_lockPathPoint = LockStep::FixVector3::Infinity;

protected:
    // Starts the first skill whose trigger is `trigger`; false when none has it.
    bool StartFirstSkillOf(SkillTriggerType trigger);
    // Walks to the enemy crystal of the own team, or follows the hero when the map has none.
    void MoveToEnemyCrystal();
};

} // namespace HotFix_Common

#pragma once
// The unit a spell card becomes. It stands where it was cast, cannot be
// attacked, runs its skills (the spell's effect) and dies when its skill has
// completed (life time 0) or once its life time is used up.

#include "battle/model/unit/BattleUnitObject.h"

#include <memory>

namespace HotFix_Common {

class UnitMagic : public BattleUnitObject {
public:
    // A bare spell without row (tests).
    UnitMagic()
    {
        m_type = CardType::Magic;
        m_beAttacked = false;
    }
    UnitMagic(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
              std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel);

    // The unit's death, then onDie.
    void killSelf() override;
    // A spell stays on its cast point, walkable or not.
    [[nodiscard]] LockStep::FixVector3 RetrievePosition(LockStep::FixVector3 pos) override { return pos; }
    // Immobile, not attackable, kind Magic; it takes over its maker's effect 3; the view.
    void onCreate() override;
    // Enters the battle; advances the running skill (and dies when it has
    // completed with life time 0, or its life is over); else the normal attack.
    void OnLogic(LockStep::Fix64 dt) override;
    // Killed once its active time exceeds a life time above 0; hit points play no part.
    void checkIsDead() override;
    void onDie() override;

    // The first time: every skill's cool-down starts and the spell is in battle.
    void onEnterBattle();
};

} // namespace HotFix_Common

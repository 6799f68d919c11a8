#pragma once
// A soldier unit, in its least form: a unit of kind Soldier. The soldier rules replace it.

#include "battle/model/unit/BattleUnitObject.h"

namespace HotFix_Common {

class UnitSoldier : public BattleUnitObject {
public:
    UnitSoldier() { m_type = CardType::Soldier; }
    UnitSoldier(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::Soldier;
    }
};

} // namespace HotFix_Common

#pragma once
// A building unit, in its least form: a unit of kind Building. The building rules replace it.

#include "battle/model/unit/BattleUnitObject.h"

namespace HotFix_Common {

class UnitBuilding : public BattleUnitObject {
public:
    UnitBuilding() { m_type = CardType::Building; }
    UnitBuilding(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                 std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::Building;
    }
};

} // namespace HotFix_Common

#pragma once
// A treasure box unit, in its least form: a unit of kind Treasure with the
// energy that opening it gives. The treasure rules replace it.

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitCreateParams.h"

#include <cstdint>

namespace HotFix_Common {

class UnitTreasure : public BattleUnitObject {
public:
    UnitTreasure() { m_type = CardType::Treasure; }
    UnitTreasure(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                 std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel)),
          m_nOpenAddEnergy(ucp.TreasureOpenAddEnergy)
    {
        m_type = CardType::Treasure;
    }

    std::int32_t m_nOpenAddEnergy = 0;
};

} // namespace HotFix_Common

#pragma once
// A magic (spell) unit, in its least form: a unit of kind Magic that cannot
// be attacked. The spell rules replace it.

#include "battle/model/unit/BattleUnitObject.h"

namespace HotFix_Common {

class UnitMagic : public BattleUnitObject {
public:
    UnitMagic()
    {
        m_type = CardType::Magic;
        m_beAttacked = false;
    }
    UnitMagic(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
              std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::Magic;
        m_beAttacked = false;
    }
};

} // namespace HotFix_Common

#pragma once
// A crystal unit, in its least form: a building of kind Crystal. The crystal rules replace it.

#include "battle/model/unit/UnitBuilding.h"

namespace HotFix_Common {

class UnitCrystal : public UnitBuilding {
public:
    UnitCrystal() { m_type = CardType::Crystal; }
    UnitCrystal(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : UnitBuilding(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::Crystal;
    }
};

} // namespace HotFix_Common

#pragma once
// The building that stands for a team's crystal: its fall ends the battle.

#include "battle/model/unit/UnitBuilding.h"

#include <memory>

namespace HotFix_Common {

class UnitCrystal : public UnitBuilding {
public:
    // A bare crystal without row (tests).
    UnitCrystal() { m_type = CardType::Crystal; }
    UnitCrystal(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : UnitBuilding(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::Crystal;
    }

    // The building's, then kind Crystal.
    void onCreate() override
    {
        UnitBuilding::onCreate();
        m_type = CardType::Crystal;
    }
};

} // namespace HotFix_Common

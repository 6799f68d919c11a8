#pragma once
// An arsenal tower, in its least form: a unit of kind ArsenalTower of the
// treasure team that takes in one soldier card placed at its accept point and
// then serves the placing player. The tower rules (making units from the
// card, the grid cells it blocks) replace it.

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitCreateParams.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class UnitArsenalTower : public BattleUnitObject {
public:
    UnitArsenalTower() { m_type = CardType::ArsenalTower; }
    UnitArsenalTower(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                     std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : BattleUnitObject(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::ArsenalTower;
    }

    // When the tower holds no card yet: keeps the card's unit parameters (hp
    // ratio 1, base duration 18 s, its vision) and effects, and moves to
    // `maker`. Otherwise nothing.
    void AcceptCard(Player* maker, const UnitCreateParams& ucp, std::shared_ptr<const CardLevelEffect> effect,
                    std::shared_ptr<const CardLevel> cardLevel);

    // The units the tower re-makes: `unit` joins the list and belongs to the
    // tower; RemoveUnit takes the first occurrence out and leaves the unit's
    // m_beckonUnit as it is.
    void AddUnit(BattleUnitObject* unit)
    {
        unit->m_beckonUnit = this;
        m_listMakeUnits.push_back(unit);
    }
    void RemoveUnit(BattleUnitObject* unit)
    {
        if (const auto it = std::find(m_listMakeUnits.begin(), m_listMakeUnits.end(), unit);
            it != m_listMakeUnits.end())
            m_listMakeUnits.erase(it);
    }

    std::vector<BattleUnitObject*> m_listMakeUnits;
    std::optional<UnitCreateParams> m_acceptedParams;
    std::shared_ptr<const CardLevelEffect> m_acceptedEffect;
    std::shared_ptr<const CardLevel> m_acceptedLevel;
};

} // namespace HotFix_Common

#pragma once
// sim-float: the view's card-show delay counts down in seconds as a float
// A neutral structure of the treasure team until a player places a soldier
// card close to it: it then adopts that card, changes to the placing
// player's side and, until destroyed, makes that card's unit again and
// again, one at a time, 2 s after the previous one is done. It cannot be
// attacked before it adopts, and blocks the 3 x 3 grid cells it stands on.

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitCreateParams.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class CardBase;

class UnitArsenalTower : public BattleUnitObject {
public:
    // A bare tower without row (tests).
    UnitArsenalTower() { m_type = CardType::ArsenalTower; }
    UnitArsenalTower(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                     std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel);

    // Immobile, kind ArsenalTower, neutral; blocks its cells; its units
    // appear one cell toward the middle of the map.
    void onCreate() override;
    // After adoption: the view shows the card once its delay ran out; while
    // every made unit is done the clock runs, and at 0 the next unit is made.
    void OnLogic(LockStep::Fix64 dt) override;
    // The unit's death; its cells are free again; the view plays the death.
    void onDie() override;
    // Only once it has adopted a card.
    [[nodiscard]] bool canBeAttacked() const override;

    // Adopts the card when it has none yet: its units get hp ratio 1, live
    // 18 s at most and see 16 far; the tower moves to `maker` and its life
    // clock restarts. Otherwise nothing.
    void AcceptCard(Player* maker, const UnitCreateParams& ucp, std::shared_ptr<const CardLevelEffect> effect,
                    std::shared_ptr<const CardLevel> cardLevel);
    // The card of the adopted unit id; none before adoption or for id 0 or less.
    [[nodiscard]] std::shared_ptr<const CardBase> GetCard() const;
    // One unit of the adopted card for the current player at the creation point.
    void CreateUnit();
    // Every made unit is dead with no skill running; an empty list counts.
    [[nodiscard]] bool isMakeUnitDie() const;
    // The made units belong to the tower no more.
    void ClearMakeUnits();
    [[nodiscard]] Player* CurrentPlayer() const noexcept { return m_currentPlayer; }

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

    Player* m_currentPlayer = nullptr;
    LockStep::Fix64 m_nextMakeTime = LockStep::Fix64::Two; // s left, counted while no made unit lives
    float m_fDelayShowCard = 0.6F;                         // s after adoption before the view shows the card
    std::optional<UnitCreateParams> m_ucp;                 // the adopted card's record, reused for every unit
    std::shared_ptr<const CardLevelEffect> m_effect;
    std::shared_ptr<const CardLevel> m_cardLevel;
    std::vector<BattleUnitObject*> m_listMakeUnits;
    LockStep::FixVector3 m_createUnitPosition;
};

} // namespace HotFix_Common

#pragma once
// A counter pairing between a human player's card and the computer player's
// card that answers it. The human card and the answering card hold it (their
// player-side and computer-side links); once the human card is on the
// battlefield the pairing also sits in the counter list of the unit it
// made, and the Unit setter keeps that list in step when the pairing moves
// (to an arsenal tower that took the card in, or to a unit a spell passed it
// on to). Main thread, inside the logic frame.

#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class CardData;

class AIAgainstCard : public std::enable_shared_from_this<AIAgainstCard> {
public:
    // AIPlaceType values.
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t MovePlaceOrAIPlace = 1;
    static constexpr std::int32_t MovePlaceOrClearCard = 2;
    static constexpr std::int32_t AIPlace = 3;

    // A pairing of `cardData` (the human card; its unit, when it has one,
    // becomes the pairing's unit) and `linkedCardData` (the answer); each
    // given card gets its link. With neither card it links nothing.
    static std::shared_ptr<AIAgainstCard> Link(const std::shared_ptr<CardData>& cardData,
                                               const std::shared_ptr<CardData>& linkedCardData,
                                               std::int32_t targetDistance, std::int32_t positionType,
                                               std::int32_t placeType);

    [[nodiscard]] BattleUnitObject* Unit() const noexcept { return m_unit; }
    // Moves the pairing: out of the old unit's counter list, to the front of
    // `unit`'s (none: no unit).
    void Unit(BattleUnitObject* unit);
    [[nodiscard]] std::shared_ptr<HotFix_Common::CardData> CardData() const { return m_cardData.lock(); }
    void ClearCardData() noexcept { m_cardData.reset(); }
    [[nodiscard]] std::shared_ptr<HotFix_Common::CardData> LinkedCardData() const { return m_linkedCardData.lock(); }

    // A unit a spell of the human card hit directly; heroes are ignored.
    void AddAgainstPassUnit(BattleUnitObject& unit);
    // When the spell ends: the one pass unit, or the living one of the
    // highest card energy above 0 (the earlier on ties), becomes the unit.
    void MoveAgainstToNextUnit();
    // The order of the computer player's counter pass: within the placement
    // reach first, then the mark (1 first, -1 last), an answer with card id
    // 3, the unit's target class, and the distance. Below 0: this first.
    [[nodiscard]] std::int32_t CompareTo(const AIAgainstCard& other) const;

    // The cards are not owned: they own their links.
    std::weak_ptr<HotFix_Common::CardData> m_cardData;
    std::weak_ptr<HotFix_Common::CardData> m_linkedCardData;
    std::vector<BattleUnitObject*> m_listAgainstPass;
    std::int32_t m_targetDistance = 0;     // AITargetDistance
    std::int32_t m_targetPositionType = 0; // AITargetPositionType
    std::int32_t m_placeType = 0;          // AIPlaceType
    std::int32_t m_bFixOnTop = 0;          // 1: first and counts for the hero lock; -1: last
    LockStep::Fix64 Distance;              // hero to unit, refreshed before each ordering
    BattleUnitObject* m_unit = nullptr;    // written through Unit(unit) only
};

} // namespace HotFix_Common

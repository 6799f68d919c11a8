#pragma once
// A counter pairing between a human player's card and the computer player's
// card that answers it, in the least form the player's card flow needs: the
// unit it targets, its place type and whether it stays first in the human
// player's counter list. The computer player's rules replace it.

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class BattleUnitObject;
class CardData;

class AIAgainstCard {
public:
    // AIPlaceType values the card flow writes.
    static constexpr std::int32_t MovePlaceOrAIPlace = 1;

    // A pairing targeting `cardData`'s unit; `cardData` gets it as its
    // player-side link and `linkedCardData` as its computer-side link.
    static std::shared_ptr<AIAgainstCard> Link(const std::shared_ptr<CardData>& cardData,
                                               const std::shared_ptr<CardData>& linkedCardData,
                                               std::int32_t targetDistance, std::int32_t positionType,
                                               std::int32_t placeType);

    // Re-targets the pairing.
    void Unit(BattleUnitObject* unit) noexcept { m_unit = unit; }

    // The cards are not owned: they own their links.
    std::weak_ptr<CardData> m_cardData;
    std::weak_ptr<CardData> m_linkedCardData;
    BattleUnitObject* m_unit = nullptr;
    std::int32_t m_targetDistance = 0; // AITargetDistance
    std::int32_t m_positionType = 0;
    std::int32_t m_placeType = 0;
    bool m_bFixOnTop = false;
};

} // namespace HotFix_Common

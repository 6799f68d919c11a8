#pragma once
// A computer player's pending relation placement: the card it placed and the
// unit that card made, and the partner card to place next to that unit with
// the row's distance and position kinds. Held by the partner card and by the
// computer player until the partner is placed or the unit is removed.

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class BattleUnitObject;
class CardData;

class AICardRelationData {
public:
    AICardRelationData(const std::shared_ptr<CardData>& cardData, BattleUnitObject* unit,
                       const std::shared_ptr<CardData>& relationCardData, std::int32_t distance, std::int32_t position)
        : m_cardData(cardData), m_unit(unit), m_relationCardData(relationCardData), m_distance(distance),
          m_position(position)
    {}

    std::weak_ptr<CardData> m_cardData;
    BattleUnitObject* m_unit;
    std::weak_ptr<CardData> m_relationCardData;
    std::int32_t m_distance; // AITargetDistance
    std::int32_t m_position;
};

} // namespace HotFix_Common

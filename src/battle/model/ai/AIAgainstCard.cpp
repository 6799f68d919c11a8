#include "battle/model/ai/AIAgainstCard.h"

#include "battle/model/card/CardData.h"

namespace HotFix_Common {

std::shared_ptr<AIAgainstCard> AIAgainstCard::Link(const std::shared_ptr<CardData>& cardData,
                                                   const std::shared_ptr<CardData>& linkedCardData,
                                                   std::int32_t targetDistance, std::int32_t positionType,
                                                   std::int32_t placeType)
{
    auto link = std::make_shared<AIAgainstCard>();
    link->m_cardData = cardData;
    link->m_linkedCardData = linkedCardData;
    link->m_unit = cardData ? cardData->battleUnitObject.get() : nullptr;
    link->m_targetDistance = targetDistance;
    link->m_positionType = positionType;
    link->m_placeType = placeType;
    if (cardData)
        cardData->m_againstCardDataInPlayer = link;
    if (linkedCardData)
        linkedCardData->m_againstCardDataInAI = link;
    return link;
}

} // namespace HotFix_Common

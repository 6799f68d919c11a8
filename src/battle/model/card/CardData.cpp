/*
 * Builds one card instance from its row and level and, on request, the battle unit that stands
 * ready for it. The constructor looks the level up once and keeps the result in m_cardLevel.
 * getLevelEffect and PreCreateUnit read that result, so a later change of m_level does not change
 * the effects.
 */
#include "battle/model/card/CardData.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/ai/AICardRelation_Card.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitFactory.h"

#include <stdexcept>

namespace HotFix_Common {

CardData::CardData(std::int32_t slotId, std::shared_ptr<const CardBase> cardBase, std::int32_t level,
                   std::int32_t againstCardId)
    : m_nSlotId(slotId), m_cardBase(std::move(cardBase)), m_level(level), m_againstCardId(againstCardId)
{
    // Tests the member, because the parameter has already been moved from; all code below
    // dereferences m_cardBase.
    if (!m_cardBase)
        throw std::invalid_argument("CardData: no card row for slot " + std::to_string(slotId));
    if (const std::shared_ptr<const UnitBase> row = m_cardBase->getUnitBase()) {
        // A row distance of 5 with two effects 17 worth 1 and 0.5 gives 6.5. The values are added
        // as they stand, since CardLevelEffect divided them by the distance ratio while parsing.
        m_fixAttackDistance = row->m_unitAtkDistance;
        if (const auto cardLevel = m_cardBase->getLevelEffect(m_level))
            for (const LevelEffect_Unit& e : cardLevel->m_levelEffect->m_effectSelf)
                if (e.m_id == 17)
                    m_fixAttackDistance = m_fixAttackDistance + e.m_value;
    }
    m_cardLevel = m_cardBase->getLevelEffect(m_level);
}

CardData::~CardData() = default;

std::shared_ptr<const CardLevelEffect> CardData::getLevelEffect() const
{
    return m_cardLevel ? m_cardLevel->m_levelEffect : nullptr;
}

void CardData::PreCreateUnit(Player& player)
{
    // The hand calls this each time a card enters one of its lists; a unit that exists is kept.
    if (battleUnitObject)
        return;
    const std::shared_ptr<const UnitBase> row = m_cardBase->getUnitBase();
    UnitCreateParams ucp(row ? row->m_id : m_cardBase->m_nCardId, CardType::None);
    ucp.position = LockStep::FixVector3{LockStep::Fix64(1000), LockStep::Fix64::Zero, LockStep::Fix64(1000)};
    ucp.cacheView = true;
    ucp.UnitCreateType = UnitCreateType::Card;
    battleUnitObject = UnitFactory::make(ucp, &player, getLevelEffect(), m_cardLevel);
}

} // namespace HotFix_Common

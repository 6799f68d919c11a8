/*
 * Pairs a card with the card that answers it and ranks such pairs. Link ties the pair to both
 * cards and to the first card's unit; Unit then moves it from one unit's list to another's, and
 * MoveAgainstToNextUnit uses that to retarget it among the collected candidates.
 */
#include "battle/model/ai/AIAgainstCard.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/CardType.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;

std::shared_ptr<AIAgainstCard> AIAgainstCard::Link(const std::shared_ptr<HotFix_Common::CardData>& cardData,
                                                   const std::shared_ptr<HotFix_Common::CardData>& linkedCardData,
                                                   std::int32_t targetDistance, std::int32_t positionType,
                                                   std::int32_t placeType)
{
    auto link = std::make_shared<AIAgainstCard>();
    link->m_cardData = cardData;
    link->m_linkedCardData = linkedCardData;
    link->m_targetDistance = targetDistance;
    link->m_targetPositionType = positionType;
    link->m_placeType = placeType;
    if (cardData) {
        // Unit calls shared_from_this, which works only because make_shared already owns the link.
        link->Unit(cardData->battleUnitObject.get());
        cardData->m_againstCardDataInPlayer = link;
    }
    if (linkedCardData)
        linkedCardData->m_againstCardDataInAI = link;
    return link;
}

void AIAgainstCard::Unit(BattleUnitObject* unit)
{
    // Leaves the old unit's list before joining the new one, so the pair is not left registered
    // with both.
    if (m_unit)
        m_unit->RemoveAgainstCardData(this);
    m_unit = unit;
    if (unit)
        unit->AddAgainstCardData(shared_from_this());
}

void AIAgainstCard::AddAgainstPassUnit(BattleUnitObject& unit)
{
    if (unit.m_type != CardType::Hero)
        m_listAgainstPass.push_back(&unit);
}

void AIAgainstCard::MoveAgainstToNextUnit()
{
    if (m_listAgainstPass.empty())
        return;
    if (m_listAgainstPass.size() == 1) {
        Unit(m_listAgainstPass.front());
        return;
    }
    BattleUnitObject* winner = nullptr;
    std::int32_t best = 0;
    for (BattleUnitObject* u : m_listAgainstPass) {
        if (u->m_bKilled)
            continue;
        const std::int32_t energy =
            u->m_unitBase && u->m_unitBase->m_cardBase ? u->m_unitBase->m_cardBase->m_nCardEnergy : 0;
        // Strictly greater, starting from 0: with energies 3, 5, 5 the first 5 wins, and a unit
        // without a card row counts as 0 and cannot win.
        if (energy > best) {
            best = energy;
            winner = u;
        }
    }
    // With no winner the pair keeps its current unit.
    if (winner)
        Unit(winner);
}

namespace {

// Mark 1 ranks first, -1 last and any other value between them.
std::int32_t MarkRank(std::int32_t mark) { return mark == 1 ? 0 : mark == -1 ? 2 : 1; }

std::int32_t TargetClass(const BattleUnitObject* unit)
{
    // Bit 0x8000 is tested first, so a catalog of 0x18000 gives 10, not 1.
    const std::int32_t catalog = unit && unit->m_unitBase ? unit->m_unitBase->m_nAICatalog : 0;
    if (catalog & 0x8000)
        return 10;
    if (catalog & 0x10000)
        return 1;
    return 0;
}

bool AnswersWithCard3(const AIAgainstCard& a)
{
    const auto card = a.LinkedCardData();
    return card && card->m_cardBase && card->m_cardBase->m_nCardId == 3;
}

} // namespace

// A negative result puts this pair first; each later key counts only when all earlier ones tie.
std::int32_t AIAgainstCard::CompareTo(const AIAgainstCard& other) const
{
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    const Fix64 reach = GameData::g_fixPlaceCardSizeUnit;
    // False orders before true, so pairs within reach lead, a distance equal to reach included.
    if (const std::int32_t r = order(Distance > reach, other.Distance > reach))
        return r;
    if (const std::int32_t r = order(MarkRank(m_bFixOnTop), MarkRank(other.m_bFixOnTop)))
        return r;
    // Negated so that pairs answered with card 3 come first.
    if (const std::int32_t r = order(!AnswersWithCard3(*this), !AnswersWithCard3(other)))
        return r;
    if (const std::int32_t r = order(TargetClass(m_unit), TargetClass(other.m_unit)))
        return r;
    return order(Distance, other.Distance);
}

} // namespace HotFix_Common

/*
 * Supplies the text and positions of orders, the trace of an order queue, and the shared list of
 * units to skip. Orders and exclusion records hold plain unit pointers and read through or compare
 * them without owning them, so units must outlive the orders that name them.
 */
#include "battle/modes/ai/AIOperator.h"

#include "battle/model/unit/BattleUnitObject.h"

#include <algorithm>

namespace HotFix_Common {

LockStep::FixVector3 AIOperator::GetMoveTarget() const
{
    // The unit's position is read at each call, so the result follows a moving target.
    return m_Target ? m_Target->m_fixv3LogicPosition : m_fixV3MoveTarget;
}

std::string AIOperator::UnitText(const char* label) const
{
    if (!m_Target)
        return std::string(label) + " -";
    return std::string(label) + " " + m_Target->m_strUniqueId + ", " + m_Target->m_fixv3LogicPosition.ToString();
}

std::string AIOperator::Move::ToString() const { return "AIOperator:Move " + m_fixV3MoveTarget.ToString(); }

void AIExcludeUnitsManager::AddUnit(BattleUnitObject* target, std::int32_t frame)
{
    for (AIExcludeUnit& record : m_listExclude)
        if (record.Unit == target) {
            // The new frame replaces the old one even when it is earlier, so a second call can
            // also shorten an exclusion.
            record.Frame = frame;
            return;
        }
    m_listExclude.emplace_back(target, frame);
}

// The query also cleans up, so it can change the list: do not call it while iterating over List().
bool AIExcludeUnitsManager::CheckExistUnit(BattleUnitObject* target, std::int32_t currentFrame)
{
    const auto it = std::find_if(m_listExclude.begin(), m_listExclude.end(),
                                 [&](const AIExcludeUnit& r) { return r.Unit == target; });
    if (it == m_listExclude.end())
        return false;
    // The end frame itself is no longer excluded: with Frame 300, the unit is skipped at 299 and
    // available at 300.
    if (currentFrame < it->Frame)
        return true;
    m_listExclude.erase(it);
    return false;
}

std::string_view AIOperatorTypeName(AIOperatorType type) noexcept
{
    switch (type) {
    case AIOperatorType::Move:
        return "Move";
    case AIOperatorType::AttackUnit:
        return "AttackUnit";
    case AIOperatorType::PickTreasure:
        return "PickTreasure";
    case AIOperatorType::ProtectUnit:
        return "ProtectUnit";
    case AIOperatorType::Idle:
        return "Idle";
    case AIOperatorType::None:
        break;
    }
    return "None";
}

std::vector<AIOrderPoint> TraceOrders(const AIOperatorQueue& orders)
{
    std::vector<AIOrderPoint> trace;
    trace.reserve(orders.size());
    // Carries the last drawn point forward. For Idle, Move to P, ProtectUnit, the points are
    // Infinity, P, P, and only the second is drawn.
    LockStep::FixVector3 last = LockStep::FixVector3::Infinity;
    for (const std::shared_ptr<AIOperator>& order : orders) {
        AIOrderPoint entry;
        if (!order) {
            // An empty slot still gets an entry, of type None, so trace indices match queue
            // positions.
            entry.point = last;
            trace.push_back(entry);
            continue;
        }
        entry.type = order->Type();
        switch (entry.type) {
        case AIOperatorType::Move:
            last = order->MoveTarget();
            entry.drawn = true;
            break;
        case AIOperatorType::AttackUnit:
        case AIOperatorType::PickTreasure:
            // An order whose unit is not set is shown, not drawn.
            if (const BattleUnitObject* unit = order->Target()) {
                last = unit->logicPosition();
                entry.drawn = true;
            }
            break;
        // These orders keep `last` unchanged, even a ProtectUnit order that has a target.
        default:
            break;
        }
        entry.point = last;
        trace.push_back(entry);
    }
    return trace;
}

} // namespace HotFix_Common

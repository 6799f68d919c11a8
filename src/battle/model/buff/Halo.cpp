#include "battle/model/buff/Halo.h"

#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;

std::int32_t Halo::buffId() const noexcept { return m_skillTarget ? m_skillTarget->skillTargetBase().ID() : 0; }

Fix64 Halo::GetEffectValue(std::int32_t effectId) const noexcept
{
    if (m_bIsEnd || !m_skillTarget)
        return Fix64::Zero;
    Fix64 sum;
    for (const HitEffect& e : m_skillTarget->Effects())
        if (e.id() == effectId)
            sum += e.value();
    return sum;
}

void Halo::ClearUnit() noexcept
{
    for (BattleUnitObject* unit : m_listUnits)
        std::erase(unit->m_listHalo, this);
    m_listUnits.clear();
}

void Halo::AddUnit(BattleUnitObject* unit)
{
    if (!unit || std::find(m_listUnits.begin(), m_listUnits.end(), unit) != m_listUnits.end())
        return;
    m_listUnits.push_back(unit);
    unit->m_listHalo.push_back(this);
}

void Halo::ResetUnit(BattleUnitObject* unit)
{
    if (!unit)
        return;
    std::erase(m_listUnits, unit);
    std::erase(unit->m_listHalo, this);
}

} // namespace HotFix_Common

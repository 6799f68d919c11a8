#include "battle/model/buff/Buff.h"

#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"

namespace HotFix_Common {

using LockStep::Fix64;

std::int32_t Buff::buffId() const noexcept { return m_skillTarget ? m_skillTarget->skillTargetBase().ID() : 0; }

Fix64 Buff::GetEffectValue(std::int32_t effectId) const noexcept
{
    if (m_bIsEnd || !m_skillTarget)
        return Fix64::Zero;
    Fix64 sum;
    for (const HitEffect& e : m_skillTarget->Attributes())
        if (e.id() == effectId)
            sum += e.value();
    return sum * m_nOverlay;
}

void Buff::Overlay(bool restart) noexcept
{
    ++m_nOverlay;
    if (restart)
        m_fixTime = Fix64::Zero;
}

void Buff::updateLogic(Fix64 dt) noexcept
{
    if (m_bIsEnd || !m_skillTarget)
        return;
    m_fixTime += dt;
    if (m_fixTime >= m_skillTarget->Duration())
        m_bIsEnd = true;
}

} // namespace HotFix_Common

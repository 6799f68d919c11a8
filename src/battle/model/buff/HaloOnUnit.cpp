/*
 * Counts a halo's statuses up on one unit while the halo reaches it, and holds a reference on a
 * view. Construction or Rebind starts a record; Remove takes back the counts and the view
 * reference, and Release then lets the halo go. Stop reads the halo, so Remove must come before
 * Release.
 */
#include "battle/model/buff/HaloOnUnit.h"

#include "battle/detail/BlockPool.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/Status.h"
#include "battle/view/BuffView.h"

namespace HotFix_Common {

namespace {

using RecordPool = detail::BlockPool<sizeof(HaloOnUnit), alignof(HaloOnUnit)>;

} // namespace

// A derived type of another size goes to the heap. The delete makes the same size test, so a block
// returns where it came from.
void* HaloOnUnit::operator new(std::size_t size)
{
    return size == sizeof(HaloOnUnit) ? RecordPool::Take() : ::operator new(size);
}

void HaloOnUnit::operator delete(void* p, std::size_t size) noexcept
{
    if (size == sizeof(HaloOnUnit))
        RecordPool::Give(p);
    else
        ::operator delete(p);
}

HaloOnUnit::HaloOnUnit(std::shared_ptr<Halo> halo, BattleUnitObject& target) : m_halo(std::move(halo)), m_target(target)
{
    Start();
}

void HaloOnUnit::Rebind(std::shared_ptr<Halo> halo)
{
    m_halo = std::move(halo);
    // Remove has already dropped the reference on the old view, so the pointer is only emptied.
    m_view = nullptr;
    Start();
}

void HaloOnUnit::Start()
{
    // Counted, not switched: with two halos granting one status the count is 2, and it stays at 1
    // when one leaves.
    for (const HitEffect& e : GetEffects())
        if (e.id() == EffectId::kGrantStatus)
            m_target.setStatus(static_cast<Status>(static_cast<std::int32_t>(e.value())), 1);
}

void HaloOnUnit::Stop()
{
    if (!m_halo->m_skillTarget)
        return;
    for (const HitEffect& e : m_halo->m_skillTarget->skillTargetBase().stHitEffects())
        if (e.id() == EffectId::kGrantStatus)
            m_target.setStatus(static_cast<Status>(static_cast<std::int32_t>(e.value())), -1);
}

void HaloOnUnit::Remove()
{
    Stop();
    if (BuffView* view = m_view) {
        m_view = nullptr;
        view->Remove(*this);
    }
}

void HaloOnUnit::SetView(BuffView* view)
{
    if (m_view && m_view != view)
        m_view->Remove(*this);
    m_view = view;
    if (m_view)
        m_view->AddRefrence(*this);
}

std::span<const HitEffect> HaloOnUnit::GetEffects() const
{
    return m_halo->m_skillTarget ? m_halo->m_skillTarget->Effects() : std::span<const HitEffect>();
}

} // namespace HotFix_Common

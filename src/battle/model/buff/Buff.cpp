// sim-float: Progress is a view value (elapsed over duration as floats)
#include "battle/model/buff/Buff.h"

#include "battle/detail/BlockPool.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/BattleViews.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;

namespace {

// The value under this id is a number of hits left, not an amount of damage.
constexpr std::int32_t kAbsorbHits = 25;
// Kept as its own entry and added to kAttackFlat only on reading.
constexpr std::int32_t kAttackBonus = 41;

// The ids that make the interval hurt object rather than a stored value.
bool IsHurtId(std::int32_t id) noexcept
{
    return id == EffectId::kFlatHurt || id == EffectId::kDefinitionHpPercent || id == EffectId::kLoseAllHpToCaster ||
        id == EffectId::kRemoveDebuff;
}

Status StatusOf(Fix64 value) noexcept { return static_cast<Status>(static_cast<std::int32_t>(value)); }

} // namespace

void* Buff::operator new(std::size_t size) { return detail::PooledObjects<Buff>::New(size); }
// The virtual destructor makes this the size of the complete object, so a derived kind is released
// by the size it was allocated with.
void Buff::operator delete(void* p, std::size_t size) noexcept { detail::PooledObjects<Buff>::Delete(p, size); }

// Without a node only the target is kept, and every time stays 0.
Buff::Buff(SkillTargetData* skillTarget, BattleUnitObject* target) : m_skillTarget(skillTarget), m_target(target)
{
    if (!m_skillTarget)
        return;
    m_fixInterval = m_skillTarget->Interval();
    m_fixTotalTime = m_skillTarget->Duration();
    // The first event falls one full interval after creation, not at creation.
    if (m_fixInterval > Fix64::Zero)
        m_fixIntervalNext = m_fixInterval;
    // Recycled blocks: every buff made sorts its node's effects.
    detail::PoolList<HitEffect> hurt;
    for (const HitEffect& e : m_skillTarget->Effects()) {
        if (IsHurtId(e.id())) {
            hurt.push_back(e);
            continue;
        }
        // Should the node list an id twice, the last value stays; hurt ids never reach the map
        // here.
        m_effects[e.id()] = e.value();
        if (e.id() == EffectId::kGrantStatus && m_target)
            m_target->setStatus(StatusOf(e.value()), 1);
    }
    // Has to come before the event below, which applies this object to the target.
    m_hurtObject = m_skillTarget->makeHurtObject(hurt, m_target);
    if (m_fixInterval == Fix64::Zero)
        eventOnInterval();
}

// The maker is stored as the target. With no node and no duration, updateLogic only advances the
// clock until something else ends the buff.
Buff::Buff(BattleUnitObject* maker) : m_target(maker) {}

// With interval 0.5, duration 1 and dt 0.25, the third step sees 0.5 elapsed and fires, the fifth
// sees 1.0 and fires again, and the sixth sees 1.25 and stops. An event due exactly at the end
// therefore still happens.
void Buff::updateLogic(Fix64 dt)
{
    if (m_bIsEnd)
        return;
    if (m_fixInterval > Fix64::Zero && m_fixTime >= m_fixIntervalNext) {
        eventOnInterval();
        // Counted from the due time rather than the clock, so lateness does not add up; after a
        // long step the backlog is worked off one event per step.
        m_fixIntervalNext += m_fixInterval;
    }
    if (m_fixTotalTime > Fix64::Zero && m_fixTime > m_fixTotalTime) {
        Stop();
        return;
    }
    m_fixTime += dt;
}

void Buff::Refresh(bool add)
{
    if (m_skillTarget)
        for (const HitEffect& e : m_skillTarget->Effects()) {
            // The value is a status number, so adding to it would name another status: 3 plus 3
            // would become 6.
            if (e.id() == EffectId::kGrantStatus)
                continue;
            const auto it = m_effects.find(e.id());
            // With 2 absorbed hits left and 3 in the node, adding gives 5 and replacing gives 3.
            // Ids not yet stored are inserted either way.
            if (add && it != m_effects.end())
                it->second += e.value();
            else
                m_effects[e.id()] = e.value();
        }
    m_fixTime = Fix64::Zero;
    // The due time is measured on the clock just reset; left at its old value, the next event
    // would come late. An interval of 0 fires again at each refresh.
    if (m_fixInterval > Fix64::Zero)
        m_fixIntervalNext = m_fixInterval;
    else
        eventOnInterval();
}

void Buff::overlay()
{
    Refresh(false);
    ++m_nOverlayTimes;
}

void Buff::OverlayAndReset() { Refresh(true); }

void Buff::Stop()
{
    // updateLogic and negativeHurt test this flag before they call Stop, since each call counts
    // the statuses down.
    m_bIsEnd = true;
    if (m_target && m_skillTarget)
        for (const HitEffect& e : m_skillTarget->skillTargetBase().stHitEffects())
            if (e.id() == EffectId::kGrantStatus)
                m_target->setStatus(StatusOf(e.value()), -1);
    RemoveView();
}

// The size of the hit does not matter: a count of 2 swallows two hits, and the second one stops
// the buff.
Fix64 Buff::negativeHurt(Fix64 damage)
{
    if (m_bIsEnd)
        return damage;
    const auto it = m_effects.find(kAbsorbHits);
    if (it == m_effects.end() || it->second <= Fix64::Zero)
        return damage;
    it->second -= Fix64::One;
    if (it->second == Fix64::Zero)
        Stop();
    return Fix64::Zero;
}

// With 10 under id 3 and 5 under id 41, asking for 3 gives 15 and asking for 41 gives 5. Either
// entry may be absent.
Fix64 Buff::GetEffectValue(std::int32_t effectId) const noexcept
{
    Fix64 value;
    if (const auto it = m_effects.find(effectId); it != m_effects.end())
        value = it->second;
    if (effectId == EffectId::kAttackFlat)
        if (const auto it = m_effects.find(kAttackBonus); it != m_effects.end())
            value += it->second;
    return value;
}

bool Buff::ContainEffect(std::int32_t effectId) const noexcept { return m_effects.contains(effectId); }

bool Buff::CanRemoveDebuff() const noexcept { return m_skillTarget && m_hurtObject.CanRemoveDebuff(); }

void Buff::eventOnInterval()
{
    // A halo has no target, so the event its construction may trigger ends here.
    if (!m_target || !m_skillTarget)
        return;
    m_target->doHurt(m_hurtObject);
    for (const HitEffect& e : m_skillTarget->Attributes())
        m_target->reckonEffect(e, *m_skillTarget);
}

std::int32_t Buff::buffId() const noexcept { return m_skillTarget ? m_skillTarget->skillTargetBase().ID() : 0; }

std::int32_t Buff::OverlayId() const noexcept
{
    return m_skillTarget ? m_skillTarget->skillTargetBase().stOverlayId() : 0;
}

BuffView* Buff::CreateView(const HitSkin& skin, BattleUnitObject& unit)
{
    if (skin.IsNull() || skin.Type() != HitSkin::HitType::Buff)
        return nullptr;
    // Floats will do, as the scale goes only to the view; a unit without a row gives scale 0.
    const float height = unit.m_unitBase ? static_cast<float>(unit.m_unitBase->m_unitHeight) : 0.0f;
    const float scale = height * (m_target ? m_target->m_fScale : 1.0f);
    return BattleViews::Buffs().CreateBuffView(*this, skin, unit, scale);
}

void Buff::AddView(BuffView* buffView)
{
    if (!buffView)
        return;
    // The list holds a view once, so RemoveView calls it once.
    if (std::find(m_listBuffView.begin(), m_listBuffView.end(), buffView) == m_listBuffView.end())
        m_listBuffView.push_back(buffView);
    buffView->AddRefrence(*this);
}

void Buff::RemoveView()
{
    // The views are the scene's; the model only lets go of them.
    const std::vector<BuffView*> views = std::move(m_listBuffView);
    m_listBuffView.clear();
    // Walks the local list: a view that calls ForgetView meanwhile changes only the emptied
    // member.
    for (BuffView* view : views)
        view->Remove(*this);
}

const std::vector<HitSkin>& Buff::Skin() const noexcept
{
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<HitSkin> kNone;
    return m_skillTarget ? m_skillTarget->skillTargetBase().HitSkinList() : kNone;
}

float Buff::Progress() const noexcept
{
    const float total = static_cast<float>(m_fixTotalTime);
    // A buff without duration reports 0 instead of dividing by it. The result can pass 1 for a
    // moment, because the clock advances after the end test: 1.25 in a buff of 1 s stepped by
    // 0.25.
    return total == 0.0f ? 0.0f : static_cast<float>(m_fixTime) / total;
}

} // namespace HotFix_Common

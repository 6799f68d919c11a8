// The skill-facing side of BattleUnitObject: its skills and their schedule,
// the effect store and the combined effect values, the damage intake and the
// HP changes, buffs, halos and the knock-back record. Declared in the skills
// section of BattleUnitObject.h.

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/card/LevelEffect_Unit.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/BuffView.h"
#include "battle/view/UnitController.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Merges v into an effect value by the id's kind: additive kinds add (or take
// v), percentage kinds multiply by 1 + v/100 (or take that factor).
Fix64 merge(std::int32_t id, Fix64 current, Fix64 v)
{
    // Either infinity marks an absent value.
    const bool none = Fix64::IsInfinity(current);
    if (GameData::StateTypeOf(id) == 1)
        return none ? v : current + v;
    // A percentage becomes a factor before it is combined, so +20 followed by -50 gives 1.2 * 0.5
    // = 0.6, not the 0.7 that adding the percentages would give.
    const Fix64 factor = Fix64::One + v / Fix64(100);
    return none ? factor : current * factor;
}

} // namespace

// ---- Skills ---------------------------------------------------------------------

void BattleUnitObject::InitSkills()
{
    // Clearing the list destroys the old skills, so both raw pointers into it are reset in the
    // same step. A unit without a unit row ends here with no skills and no normal attack.
    m_listSkills.clear();
    m_normalAttack = nullptr;
    m_currentSkill = nullptr;
    if (!m_unitBase)
        return;
    m_listSkills.reserve(m_unitBase->m_unitSkills.size());
    for (const auto& row : m_unitBase->m_unitSkills) {
        // The order of the rows decides the role: the first becomes the normal attack, the later
        // ones are special skills. Attack and getAttackSkill rely on this by index, 0 for normal
        // and 1 for special.
        const SkillType type = m_listSkills.empty() ? SkillType::Normal : SkillType::Skill;
        m_listSkills.push_back(
            std::make_unique<SkillData>(type, this, row, m_cardLevelEffect.get(), m_cardLevel.get()));
    }
    if (!m_listSkills.empty()) {
        m_normalAttack = m_listSkills.front().get();
        if (SkillTargetData* first = m_normalAttack->getMainTarget())
            m_normalAttackFilter = first->Filter();
    }
}

void BattleUnitObject::StartSkillCoolDowns()
{
    for (const auto& skill : m_listSkills)
        skill->StartCoolDown();
}

void BattleUnitObject::UpdateCurrentSkill(Fix64 dt)
{
    // A skill that is already complete is not updated again, only let go. The pointer is tested
    // afresh below because the update may complete the skill; it then leaves in the same step and
    // Attack can start another one.
    if (m_currentSkill && !m_currentSkill->Completed())
        m_currentSkill->updateLogic(dt);
    if (m_currentSkill && m_currentSkill->Completed())
        m_currentSkill = nullptr;
}

void BattleUnitObject::DestroySkills()
{
    for (const auto& skill : m_listSkills)
        skill->Destroy();
}

bool BattleUnitObject::HasUnfinishedSkill() const { return m_currentSkill && !m_currentSkill->Completed(); }

// ---- Effects --------------------------------------------------------------------

Fix64 BattleUnitObject::getEffect(std::int32_t id) const
{
    // Starts from the absent marker and merges own effects, attributes, the unit row and halos.
    // Buffs are left out; GetBuffEffectValue answers for them. With no source at all the marker
    // itself is returned, so callers must test for infinity before they calculate with the result.
    Fix64 value = Fix64::NegativeInfinity;
    if (const auto it = m_dicEffects.find(id); it != m_dicEffects.end())
        value = it->second.Value;
    // The own effect above is already in merged form and is taken as it stands, while the sources
    // from here on hold raw values. For a percentage kind, a stored 1.2 and an attribute of 10
    // give 1.2 * 1.1 = 1.32.
    if (const auto it = m_dicAttributes.find(id); it != m_dicAttributes.end())
        value = merge(id, value, it->second);
    if (m_unitBase)
        for (const HitEffect& e : m_unitBase->m_unitAddAttributes)
            if (e.id() == id) {
                value = merge(id, value, e.value());
                // Only the first entry with this id counts; a second one in the unit row is
                // ignored.
                break;
            }
    for (const auto& onUnit : m_listHalo) {
        // Zero is read as "this halo lacks the effect". Merging it would turn an absent value into
        // 0 or into a factor of 1, and callers could no longer tell that nothing was there.
        const Fix64 v = onUnit->halo().GetEffectValue(id);
        if (v != Fix64::Zero)
            value = merge(id, value, v);
    }
    return value;
}

bool BattleUnitObject::HasEffect(std::int32_t id) const
{
    // Looks at the same sources as getEffect and at the buffs too, so a true answer does not
    // promise that getEffect returns a usable number.
    if (m_dicEffects.contains(id) || m_dicAttributes.contains(id))
        return true;
    if (m_unitBase &&
        std::any_of(m_unitBase->m_unitAddAttributes.begin(), m_unitBase->m_unitAddAttributes.end(),
                    [id](const HitEffect& e) { return e.id() == id; }))
        return true;
    for (const auto& onUnit : m_listHalo)
        if (onUnit->halo().GetEffectValue(id) != Fix64::Zero)
            return true;
    // Ended buffs count as well, until they leave the list.
    return std::any_of(m_listBuff.begin(), m_listBuff.end(),
                       [id](const std::unique_ptr<Buff>& buff) { return buff->ContainEffect(id); });
}

void BattleUnitObject::setEffect(const HitEffect& effect)
{
    const std::int32_t id = effect.id();
    if (auto it = m_dicEffects.find(id); it != m_dicEffects.end()) {
        if (it->second.View)
            it->second.View->UpdateView();
        // Merges on each call, without the overlay rule that reckonEffect applies. A percentage of
        // 20 set twice is stored as 1.2 and then as 1.44.
        it->second.Value = merge(id, it->second.Value, effect.value());
    } else
        m_dicEffects.emplace(id, SkillEffectData(merge(id, Fix64::NegativeInfinity, effect.value()), nullptr));
    if (m_viewController && (id == EffectId::kReflectBuilding || id == EffectId::kReflect))
        m_viewController->InitFantan();
}

void BattleUnitObject::OnInited()
{
    // Only a magic unit with a maker takes over the flat attack bonus. It is the maker's combined
    // value at this moment, halos included; nothing here follows later changes of the maker.
    if (m_type != CardType::Magic || !m_maker || !m_maker->HasEffect(EffectId::kAttackFlat))
        return;
    // A maker whose effect 3 comes from buffs alone has no combined value to
    // hand over: the absent marker is not stored as a value.
    const Fix64 bonus = m_maker->getEffect(EffectId::kAttackFlat);
    if (!Fix64::IsInfinity(bonus))
        setEffect(HitEffect(EffectId::kAttackFlat, bonus));
}

Fix64 BattleUnitObject::GetAttackRatio() const
{
    const Fix64 hundred(100);
    // Live buffs, the stored effect and halos all multiply. A buff of +50 and a halo of -20 give
    // 1.5 * 0.8 = 1.2.
    Fix64 ratio = Fix64::One;
    for (const auto& buff : m_listBuff) {
        if (buff->m_bIsEnd)
            continue;
        const Fix64 v = buff->GetEffectValue(EffectId::kAttackSpeed);
        if (v != Fix64::Zero)
            ratio = ratio * (hundred + v) / 100;
    }
    if (const auto it = m_dicEffects.find(EffectId::kAttackSpeed); it != m_dicEffects.end())
        ratio = ratio * it->second.Value;
    for (const auto& onUnit : m_listHalo) {
        const Fix64 v = onUnit->halo().GetEffectValue(EffectId::kAttackSpeed);
        if (v != Fix64::Zero)
            ratio = ratio * (hundred + v) / 100;
    }
    return ratio;
}

Fix64 BattleUnitObject::GetBuffEffectValue(std::int32_t effectId) const
{
    Fix64 sum;
    // The values are summed raw, so two live buffs of 20 and 30 give 50. Ended buffs that still
    // wait on the list for UpdateBuffs are skipped.
    for (const auto& buff : m_listBuff)
        if (!buff->m_bIsEnd)
            sum += buff->GetEffectValue(effectId);
    return sum;
}

void BattleUnitObject::reckonEffect(const HitEffect& effect, SkillTargetData& node)
{
    const std::int32_t id = effect.id();
    const Fix64 v = effect.value();
    // These four ids act at once and return, so they leave no entry in m_dicEffects and nothing
    // for getEffect to find.
    switch (id) {
    case EffectId::kLoseAllHpToCaster:
        // The loss equals the whole current HP, and the unit that owns the skill is passed along
        // as its source.
        DoDecHp(m_fixHp, node.Skill()->m_unit);
        return;
    case EffectId::kMaxHp:
        m_fixOrignalHp += v;
        return;
    case EffectId::kRemoveDebuff:
        RemoveDebuff();
        return;
    case EffectId::kGrantStatus:
        // The effect's value is the number of the status to set, not a strength.
        setStatus(static_cast<Status>(static_cast<std::int32_t>(v)), 1);
        return;
    default:
        break;
    }
    const SkillTargetBase& row = node.skillTargetBase();
    auto it = m_dicEffects.find(id);
    if (it == m_dicEffects.end()) {
        it = m_dicEffects.emplace(id, SkillEffectData(merge(id, Fix64::NegativeInfinity, v), &row)).first;
    } else {
        // A repeat changes the value only if its row has overlay mode 1 or the id is the one that
        // stacks regardless. With a stored factor of 1.2, another +20 then gives 1.44; otherwise
        // it stays 1.2. AddSkill below notes the repeat in both cases.
        if (id == EffectId::kAlwaysStacks || row.stOverlay() == 1) {
            if (it->second.View)
                it->second.View->UpdateView();
            it->second.Value = merge(id, it->second.Value, v);
        }
        it->second.AddSkill(v, &row);
    }
    // The view is optional. The stored value is complete by now, so the battle state does not
    // depend on whether a view exists.
    if (m_viewController) {
        m_viewController->ShowAttributeChange(id, it->second);
        if (id == EffectId::kReflectBuilding || id == EffectId::kReflect)
            m_viewController->InitFantan();
    }
}

// ---- Buffs and halos ----------------------------------------------------------------

void BattleUnitObject::addBuff(SkillTargetData& node)
{
    if (m_bKilled)
        return;
    const SkillTargetBase& row = node.skillTargetBase();
    Buff* live = getBuffByOverlayId(row.stOverlayId());
    if (!live) {
        m_listBuff.push_back(std::make_unique<Buff>(this, &node));
    } else {
        // The new row decides how it meets the live buff with the same overlay id: 3 and 2 act on
        // the live buff, 1 puts a separate buff beside it, and other modes leave the live one as
        // it is and create nothing.
        switch (row.stOverlay()) {
        case 3:
            live->OverlayAndReset();
            break;
        case 2:
            live->overlay();
            break;
        case 1:
            m_listBuff.push_back(std::make_unique<Buff>(this, &node));
            break;
        default:
            break;
        }
    }
    if (m_viewController && !m_viewController->CheckViewAnimationIsNull())
        m_viewController->ShowBuffHitSkin(node);
}

void BattleUnitObject::RemoveDebuff()
{
    // Marked ended rather than erased: the buff list may be walked further up
    // the stack; ended buffs go at the end of the unit's frame.
    for (const auto& buff : m_listBuff)
        if (!buff->m_bIsEnd && buff->m_skillTarget && buff->m_skillTarget->skillTargetBase().BuffCanRemove() == 1)
            buff->Stop();
    // Lowered attack (3 flat, 4 factor) and raised damage taken (7 flat, 8 factor).
    const auto drop = [this](std::int32_t id, bool below) {
        const auto it = m_dicEffects.find(id);
        if (it == m_dicEffects.end())
            return;
        // The merged entry is judged as a whole. Flat attack of +10 and -30 is stored as -20 and
        // goes completely, the +10 included; +30 and -10 is stored as 20 and stays.
        const Fix64 stored = it->second.Value;
        if (below ? stored < Fix64::Zero : stored > Fix64::Zero) {
            it->second.Clear();
            m_dicEffects.erase(it);
        }
    };
    drop(EffectId::kAttackFlat, true);
    drop(EffectId::kAttackPercent, true);
    drop(EffectId::kHurtFlat, false);
    drop(EffectId::kHurtPercent, false);
}

void BattleUnitObject::RemoveAllEffect()
{
    // Buffs that ended already gave their statuses back: only live ones stop.
    for (std::size_t i = 0; i < m_listBuff.size(); ++i)
        if (!m_listBuff[i]->m_bIsEnd)
            m_listBuff[i]->Stop();
    // Buffs are destroyed only after the loop has stopped them all, so no Stop runs while the list
    // is being cleared.
    m_listBuff.clear();
    RemoveHaloRecords();
    for (auto& [id, effect] : m_dicEffects)
        effect.Clear();
    m_dicEffects.clear();
}

void BattleUnitObject::UpdateBuffs(Fix64 dt)
{
    // Walked by index with the size read anew, because an update may add a buff to this list. Such
    // a buff does not break the walk and is updated in the same step. Removal waits until the walk
    // is over.
    for (std::size_t i = 0; i < m_listBuff.size(); ++i)
        m_listBuff[i]->updateLogic(dt);
    std::erase_if(m_listBuff, [](const std::unique_ptr<Buff>& b) { return b->m_bIsEnd; });
}

Halo* BattleUnitObject::MakeHalo(SkillTargetData& node)
{
    // Shared ownership is needed here: AddHalo obtains its own share through weak_from_this. The
    // raw pointer returned below owns nothing and relies on the shares held elsewhere.
    auto halo = std::allocate_shared<Halo>(detail::PoolAllocator<Halo>(), this, &node);
    m_listMakeHalos.push_back(halo);
    GameData::g_troopManager->addHalo(halo);
    return halo.get();
}

void BattleUnitObject::AddHalo(Halo& halo)
{
    const auto held = [&](const Halo& h) {
        return std::any_of(m_listHalo.begin(), m_listHalo.end(),
                           [&](const std::unique_ptr<HaloOnUnit>& r) { return &r->halo() == &h; });
    };
    if (held(halo))
        return;
    const std::int32_t overlayId = halo.OverlayId();
    // Halos with the same non-zero overlay id do not pile up unless the new halo's row has overlay
    // mode 1. If a halo with id 5 is held, a second one with id 5 is dropped; halos with id 0 are
    // not compared.
    if (halo.m_skillTarget && halo.m_skillTarget->skillTargetBase().stOverlay() != 1 && overlayId != 0 &&
        std::any_of(m_listHalo.begin(), m_listHalo.end(),
                    [&](const std::unique_ptr<HaloOnUnit>& r) { return r->halo().OverlayId() == overlayId; }))
        return;
    // A halo made outside a shared owner (a bare test halo) is held unowned.
    std::shared_ptr<Halo> keep = halo.weak_from_this().lock();
    if (!keep)
        keep = std::shared_ptr<Halo>(std::shared_ptr<Halo>(), &halo);
    // Records of removed halos are used again before new ones are made; Rebind gives a spare
    // record its new halo.
    if (m_spareHaloRecords.empty()) {
        m_listHalo.push_back(std::make_unique<HaloOnUnit>(std::move(keep), *this));
        return;
    }
    std::unique_ptr<HaloOnUnit> record = std::move(m_spareHaloRecords.back());
    m_spareHaloRecords.pop_back();
    record->Rebind(std::move(keep));
    m_listHalo.push_back(std::move(record));
}

void BattleUnitObject::RemoveHalo(const Halo& halo)
{
    const auto it = std::find_if(m_listHalo.begin(), m_listHalo.end(),
                                 [&](const std::unique_ptr<HaloOnUnit>& r) { return &r->halo() == &halo; });
    if (it == m_listHalo.end())
        return;
    // Out of the list first: Remove may reach this unit's lists again.
    std::unique_ptr<HaloOnUnit> record = std::move(*it);
    m_listHalo.erase(it);
    record->Remove();
    // Released before it is parked, so that a spare record waits without a halo until AddHalo
    // binds it again.
    record->Release();
    m_spareHaloRecords.push_back(std::move(record));
}

void BattleUnitObject::RemoveHaloRecords()
{
    // Nothing to remove: a unit without halos walks through here every step.
    if (m_listHalo.empty())
        return;
    // Taken out of the list before each record goes: Remove may reach it. A
    // removal reached from inside another one uses a list of its own.
    detail::PoolList<std::unique_ptr<HaloOnUnit>> nested;
    // The member list is empty unless an outer call is still walking it. The outermost call thus
    // reuses its buffer, and a nested call takes the local list and leaves the outer walk alone.
    detail::PoolList<std::unique_ptr<HaloOnUnit>>& leaving =
        m_haloRecordsLeaving.empty() ? m_haloRecordsLeaving : nested;
    leaving.swap(m_listHalo);
    for (const auto& record : leaving)
        record->Remove();
    // A second loop, so that no record becomes a spare until each Remove has run. Otherwise an
    // AddHalo reached from a Remove could rebind a record that is still in use here.
    for (auto& record : leaving) {
        record->Release();
        m_spareHaloRecords.push_back(std::move(record));
    }
    leaving.clear();
    // The list keeps the larger buffer: the unit retakes its halos next.
    if (m_listHalo.empty() && leaving.capacity() > m_listHalo.capacity())
        leaving.swap(m_listHalo);
}

void BattleUnitObject::ResetHalo()
{
    for (std::size_t i = 0; i < m_listMakeHalos.size(); ++i)
        GameData::g_troopManager->HaloNeedUpdate(*m_listMakeHalos[i]);
    // The old records must go before the manager resets this unit's halos: AddHalo turns away a
    // halo that is already held.
    RemoveHaloRecords();
    GameData::g_troopManager->ResetUnitHalo(*this);
}

std::shared_ptr<const CardLevelEffect> BattleUnitObject::getMakeUnitEffects() const
{
    if (!m_cardLevelEffect)
        return nullptr;
    // Works on a clone or a fresh object because the halo effects are appended below; appending to
    // the card's own effect would change it for later calls too.
    auto effect = m_cardLevelEffect->m_effectMakeUnit
        ? m_cardLevelEffect->m_effectMakeUnit->Clone()
        : std::allocate_shared<CardLevelEffect>(detail::PoolAllocator<CardLevelEffect>());
    for (const auto& onUnit : m_listHalo) {
        const Halo* halo = &onUnit->halo();
        if (!halo->m_skillTarget || halo->m_skillTarget->skillTargetBase().ID() == kHaloNotInheritedNodeId)
            continue;
        // Effects of the halos acting on this unit are handed to the units it makes as effects on
        // themselves. Statuses are left out.
        for (const HitEffect& e : halo->m_skillTarget->Effects())
            if (e.id() != EffectId::kGrantStatus)
                effect->m_effectSelf.push_back(LevelEffect_Unit{e.id(), e.value()});
    }
    return effect;
}

} // namespace HotFix_Common

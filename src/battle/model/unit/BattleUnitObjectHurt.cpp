// Damage, healing and death bookkeeping of BattleUnitObject: the fixed order
// in which one hit is taken (shields, reflection, defences by hurt type), the
// hit point changes and what a death counts for each side. Declared in the
// damage section of BattleUnitObject.h.

#include "battle/core/GameData.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/HurtObject.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/UnitController.h"

#include "engine/Vector3.h"
#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

#include <typeinfo>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Bits of HurtObject::hurtType.
constexpr std::int32_t kHurtMagic = 1;
constexpr std::int32_t kHurtFar = 2;
constexpr std::int32_t kHurtNear = 4;
constexpr std::int32_t kHurtBuilding = 8;

// Defender effects of the hurt-type defences.
constexpr std::int32_t kMagicFlat = 5;
constexpr std::int32_t kMagicPercent = 6;
constexpr std::int32_t kBuildingFlat = 32;
constexpr std::int32_t kBuildingPercent = 33;
constexpr std::int32_t kNearPercent = 36;
constexpr std::int32_t kFarPercent = 39;

// A unit effect that is absent reads as infinity from getEffect, which is why zero cannot serve as
// the test: a factor of zero is a real value and wipes the damage out.
bool present(Fix64 v) { return !Fix64::IsInfinity(v); }

// Buff values are percentages to add, unlike the unit's own percent effects, which doHurt
// multiplies in as plain factors. With a = -50 and v = 20 the result is -50 * 120 / 100 = -60.
Fix64 percent(Fix64 a, Fix64 v) { return a * (Fix64(100) + v) / 100; }

void showImmune(const BattleUnitObject& unit)
{
    if (unit.m_viewController)
        unit.m_viewController->ShowCachedAnimation(ABManager::AniBullets, "mianyi_near", Engine::Vector3{}, "animation",
                                                   0.5F, false, 1.0F);
}

// The card whose energy a killed tower gives: the card of the adopted unit id.
std::shared_ptr<const CardBase> towerCard(const BattleUnitObject& unit)
{
    const auto* tower = dynamic_cast<const UnitArsenalTower*>(&unit);
    return tower ? tower->GetCard() : nullptr;
}

} // namespace

std::vector<Fix64> BattleUnitObject::HurtWindowSlots()
{
    // A negative setting is clamped to zero first, since its conversion to size_t would ask for an
    // enormous vector.
    return std::vector<Fix64>(static_cast<std::size_t>(std::max(GameData::g_nAIHeroHurtInFrame, 0)));
}

// Damage is negative and healing positive all through this method; the sign of the final amount
// picks DoDecHp or DoAddHp. The order of the steps matters, because each one works on what the
// previous one left.
void BattleUnitObject::doHurt(HurtObject& hurt)
{
    hurt.RemoveDebuff();
    // An invincible unit leaves before the effects are read, so it also takes no reckoned effect,
    // no reflection and no knock-back.
    if (checkStatus(Status::Invincible))
        return;
    hurt.ShowHurtAnimation();
    Fix64 a = hurt.Damage();
    for (const HitEffect& e : hurt.listEffect()) {
        switch (e.id()) {
        case EffectId::kCurrentHpPercent:
            // Ceiling rounds towards positive infinity, so damage loses its fraction and healing
            // gains one: 250 hit points at -5 give -12.5, which becomes -12, while +5 gives 13.
            a += Fix64::Ceiling(m_fixHp * e.value() / 100);
            break;
        case EffectId::kDefinitionHpPercent:
            a += Fix64::Ceiling(m_fixOrignalHp * e.value() / 100);
            break;
        case EffectId::kFlatHurt:
            a += e.value();
            break;
        default:
            // Only a hit of a node records its other effects.
            if (hurt.SkillTarget())
                reckonEffect(e, *hurt.SkillTarget());
            break;
        }
    }
    // Effects passed to reckonEffect have already been applied by now, so a hit without any amount
    // still delivers them; it just skips the knock-back.
    if (a == Fix64::Zero)
        return;
    // Shields: each live buff in list order may absorb the damage.
    if (a < Fix64::Zero)
        for (std::size_t i = 0; i < m_listBuff.size(); ++i) {
            if (m_listBuff[i]->m_bIsEnd)
                continue;
            // The buff returns what is left of the damage, and the next one sees only that. Once
            // nothing is left the hit ends here, before reflection and knock-back.
            a = m_listBuff[i]->negativeHurt(a);
            if (a == Fix64::Zero)
                return;
        }
    BattleUnitObject* maker = hurt.Maker();
    const std::int32_t type = hurt.hurtType();
    // Reflection: a share of the damage goes back to its maker (a spell's own maker).
    if (maker && a < Fix64::Zero) {
        Fix64 r;
        if (const auto it = m_dicEffects.find(EffectId::kReflectBuilding);
            it != m_dicEffects.end() && (type & kHurtBuilding) != 0) {
            r += it->second.Value;
            showImmune(*this);
        }
        // This share is for hits without the magic bit, whatever other bits they carry.
        if (const auto it = m_dicEffects.find(EffectId::kReflect);
            it != m_dicEffects.end() && (type & kHurtMagic) == 0) {
            r = it->second.Value;
            showImmune(*this);
        }
        if (r != Fix64::Zero) {
            // Reflected damage keeps the negative sign until Abs: with a = -100 and r = 30,
            // reflected is -30, this unit goes on with -70 and the target loses 30.
            const Fix64 reflected = a * r / 100;
            a -= reflected;
            BattleUnitObject* target = maker;
            if (maker->m_unitBase && maker->m_unitBase->m_unitType == CardType::Magic)
                target = maker->m_maker;
            if (!target) {
                EngineTools::Log("fantan: m is null");
            } else {
                // Going straight to DoDecHp skips the target's shields, defences and own
                // reflection, so two reflecting units cannot bounce one hit back and forth.
                target->DoDecHp(Fix64::Abs(reflected), maker);
                if (m_viewController)
                    m_viewController->ShowFantan(*target);
            }
        }
    }
    if (a < Fix64::Zero) {
        // The flat part comes before the factor, so the factor also scales what the flat part took
        // off: -100 with a flat 20 and a factor of 0.5 gives -80, then -40.
        if (const Fix64 v = getEffect(EffectId::kHurtFlat); present(v))
            a += v;
        if (const Fix64 v = getEffect(EffectId::kHurtPercent); present(v))
            a = a * v;
    }
    if (a != Fix64::Zero)
        for (std::size_t i = 0; i < m_listBuff.size(); ++i) {
            // Buff effects read as zero when they don't count, not as infinity, and they apply in
            // list order, each on the result of the last. The hurt effects change healing too;
            // only the magic one is limited to damage.
            const Buff& buff = *m_listBuff[i];
            if (buff.m_bIsEnd)
                continue;
            if (const Fix64 v = buff.GetEffectValue(EffectId::kHurtFlat); v != Fix64::Zero)
                a += v;
            if (const Fix64 v = buff.GetEffectValue(EffectId::kHurtPercent); v != Fix64::Zero)
                a = percent(a, v);
            if ((type & kHurtMagic) != 0 && a < Fix64::Zero)
                if (const Fix64 v = buff.GetEffectValue(kMagicPercent); v != Fix64::Zero)
                    a = percent(a, v);
        }
    // Defences by hurt type; the building, near and far ones leave at least 1.
    if (type != 0) {
        if ((type & kHurtMagic) != 0 && a < Fix64::Zero) {
            if (const Fix64 v = getEffect(kMagicFlat); present(v))
                a += v;
            if (const Fix64 v = getEffect(kMagicPercent); present(v))
                a = a * v;
            // A magic hit may be cancelled completely, unlike the floored types below. The
            // remaining blocks then find nothing to reduce and no hit points change, but the
            // knock-back is still considered.
            if (a == Fix64::Zero)
                showImmune(*this);
        }
        if ((type & kHurtBuilding) != 0 && a < Fix64::Zero) {
            if (const Fix64 v = getEffect(kBuildingFlat); present(v))
                a += v;
            if (const Fix64 v = getEffect(kBuildingPercent); present(v)) {
                a = a * v;
                // A factor of zero turns -40 into 0, which is set back to -1, so the hit still
                // costs one point even though the immunity animation plays.
                if (a >= Fix64::Zero) {
                    a = -Fix64::One;
                    showImmune(*this);
                }
            }
        }
        // Same floor as for buildings, shared by near and far. It captures the running amount by
        // reference, so a hit with both bits goes through both factors in turn.
        const auto floorOfOne = [&](std::int32_t bit, std::int32_t effect) {
            if ((type & bit) == 0 || a >= Fix64::Zero)
                return;
            if (const Fix64 v = getEffect(effect); present(v)) {
                a = a * v;
                if (a >= Fix64::Zero) {
                    a = -Fix64::One;
                    showImmune(*this);
                }
            }
        };
        floorOfOne(kHurtNear, kNearPercent);
        floorOfOne(kHurtFar, kFarPercent);
    }
    if (a < Fix64::Zero)
        DoDecHp(-a, maker);
    else if (a > Fix64::Zero)
        DoAddHp(a);
    // Knock-back: a node with a knock-back distance pushes soldiers and heroes
    // away from the maker; a knock-back in progress is replaced.
    const SkillTargetData* node = hurt.SkillTarget();
    if ((m_type == CardType::Hero || m_type == CardType::Soldier) && maker && node &&
        node->skillTargetBase().stBeatBackDistance() > Fix64::Zero) {
        // The vector runs from the maker to this unit, so the push leads away from the maker. It
        // is only stored here as data, and the unit's position does not change in this call.
        const FixVector3 direction = (m_fixv3LogicPosition - maker->m_fixv3LogicPosition).GetNormalized();
        m_beatBackData.emplace(direction, node->skillTargetBase().stBeatBackDistance());
        stopSkill();
        ResetSkillCoolDown(static_cast<std::int32_t>(BreakType::BeatBack));
    }
}

// Takes a positive amount, whereas doHurt holds damage as a negative one. The maker may be null;
// the loss then counts for no opponent.
void BattleUnitObject::DoDecHp(Fix64 hp, BattleUnitObject* maker, std::string_view)
{
    // A unit already at zero is left alone, which keeps a death from being counted twice when
    // several hits land on it.
    if (m_fixHp <= Fix64::Zero)
        return;
    // Only whole points are taken: 3.7 costs 3, and 0.5 costs nothing although the text and OnHit
    // still run.
    const Fix64 d = Fix64::Floor(hp);
    m_fixHp -= d;
    // Exactly the hero class: the computer player's avoidance reads these.
    if (maker && typeid(*this) == typeid(UnitHero)) {
        const std::int32_t avoid = maker->m_unitBase ? maker->m_unitBase->m_bAIAvoid : 0;
        // The total always grows, while the slot is written only if the index lies inside the
        // list, so an empty window is harmless.
        const auto add = [d](Fix64& total, std::vector<Fix64>& slots, std::int32_t index) {
            total += d;
            if (index >= 0 && static_cast<std::size_t>(index) < slots.size())
                slots[static_cast<std::size_t>(index)] += d;
        };
        // Level 2 feeds both sets of counters and level 3 only the second, so the second set
        // covers the hits of both levels.
        if (avoid == 2)
            add(m_fixCumulativeHurtInLimit2, m_listHurtInFrame2, m_nHurtIndex2);
        if (avoid == 2 || avoid == 3)
            add(m_fixCumulativeHurtInLimit3, m_listHurtInFrame3, m_nHurtIndex3);
    }
    if (m_fixHp <= Fix64::Zero) {
        m_fixHp = Fix64::Zero;
        Player* makerPlayer = maker ? maker->m_player : nullptr;
        switch (m_type) {
        case CardType::Soldier:
            // Energy is given only for a kill by another unit, and only if the soldier has a
            // creation type other than None.
            if (makerPlayer && maker != this && m_unitCreateType != UnitCreateType::None) {
                std::shared_ptr<const CardBase> card = m_unitBase ? m_unitBase->m_cardBase : nullptr;
                // Without a card on the unit's base data, the card is looked up by the unit id; if
                // that finds none, no energy is given.
                if (!card && m_unitBase)
                    card = CardManager::Instance().getCardById(m_unitBase->m_id);
                if (card)
                    makerPlayer->AddKillUnitEnergy(card->m_nCardEnergy);
            }
            break;
        case CardType::Building:
            if (makerPlayer && m_unitBase && m_unitBase->m_id == UnitId::kTower)
                makerPlayer->AddDestroyTowerTimes();
            break;
        case CardType::Hero:
            // The hero's own side counts the death even when no maker is known; the kill needs a
            // maker with a player.
            if (m_player)
                m_player->AddDieTimes();
            if (makerPlayer)
                makerPlayer->AddKillTimes();
            break;
        case CardType::ArsenalTower:
            if (makerPlayer)
                if (const std::shared_ptr<const CardBase> card = towerCard(*this))
                    makerPlayer->AddKillUnitEnergy(card->m_nCardEnergy);
            break;
        default:
            break;
        }
    }
    // Kept equal to the missing hit points, so it has to follow the clamp to zero above; DoAddHp
    // renews it in the same way.
    m_fixAiDecHp = m_fixOrignalHp - m_fixHp;
    if (m_viewController)
        m_viewController->ShowHurtText(-d);
    // Text and hook get the full amount, not the points really lost: a hit of 25 on a unit with 10
    // left reports 25.
    OnHit(d);
}

void BattleUnitObject::DoAddHp(Fix64 hp)
{
    // Healing never revives: a unit at zero stays there.
    if (m_fixHp <= Fix64::Zero)
        return;
    const Fix64 h = Fix64::Floor(hp);
    // The cap is the original maximum, but the text below shows the uncapped amount: 95 of 100
    // healed by 10 ends at 100 and shows 10.
    m_fixHp = Fix64::Min(m_fixHp + h, m_fixOrignalHp);
    m_fixAiDecHp = m_fixOrignalHp - m_fixHp;
    if (m_viewController) {
        m_viewController->ShowHurtText(h);
        m_viewController->ShowAddHpAnimation(static_cast<std::int32_t>(h));
    }
}

void BattleUnitObject::OnHit(Fix64) {}

} // namespace HotFix_Common

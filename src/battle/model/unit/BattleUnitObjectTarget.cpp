// Targeting, attack and skill release of BattleUnitObject: whether the unit
// may attack or be attacked, the nearest-unit search, the target lock, the
// choice of normal or special skill, the release test and the start and stop
// of skills. Declared in the targeting section of BattleUnitObject.h.

#include "battle/core/GameData.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

// Skill ids with a release rule of their own.
constexpr std::int32_t kReleasesAlways = 87;
constexpr std::int32_t kReleasesWithinTwo = 90;
constexpr std::int32_t kReleasesBeyondReachA = 69;
constexpr std::int32_t kReleasesBeyondReachB = 35;

bool accepts(const SkillTargetData& node, const BattleUnitObject& target)
{
    // A target without a unit row is tested as armor 0 and race 0 instead of being refused
    // outright.
    const std::int32_t armor = target.m_unitBase ? target.m_unitBase->m_unitArmor : 0;
    const std::int32_t race = target.m_unitBase ? target.m_unitBase->m_unitRace : 0;
    return node.checkTargetArmor(armor) && node.checkRace(race);
}

} // namespace

bool BattleUnitObject::CanAttack() const
{
    // A knock-back in progress blocks attacking just as the three statuses do; after that the
    // attack delay must have run down to 0 or below.
    if (checkStatus(Status::AttackDisabled) || checkStatus(Status::Frozen) || checkStatus(Status::Sheep) ||
        m_beatBackData)
        return false;
    return m_nDelayToAttack <= 0;
}

bool BattleUnitObject::canBeAttacked() const
{
    if (!m_beAttacked || m_nDelayInBattle != 0 || m_bKilled)
        return false;
    // Any count but 0: more removals than grants also protects (hits are
    // then taken again, since doHurt tests for a count above 0).
    return m_arrStatus[static_cast<std::size_t>(Status::Invincible)] == 0;
}

bool BattleUnitObject::CanAttackUnit(const BattleUnitObject& target) const
{
    if (!m_normalAttack)
        return false;
    // Tests reach only, measured to the target's edge. Whether the normal attack accepts the
    // target's armor and race is answered separately by CheckCanAttackUnit.
    return TargetObject::EdgeDistance(m_fixv3LogicPosition, target) <= m_normalAttack->AttackDistance();
}

bool BattleUnitObject::CheckCanAttackUnit(const BattleUnitObject& target) const
{
    if (!m_normalAttack)
        return false;
    const SkillTargetData* node = m_normalAttack->getMainTarget();
    return node && accepts(*node, target);
}

bool BattleUnitObject::checkHurtType(std::int32_t hurtType, std::int32_t hurt) noexcept
{
    // Each bit of hurt must be present in hurtType. With hurtType 6, a hurt of 4 passes and 5
    // fails because of bit 1. A hurtType of 0 accepts nothing, and a hurt of 0 passes with any
    // other hurtType.
    return hurtType != 0 && (hurt & ~hurtType) == 0;
}

TargetObject BattleUnitObject::getNearestUnit(const std::vector<Troop*>& list, Fix64 vision) const
{
    TargetObject best(nullptr, Fix64::Zero);
    const SkillTargetData* node = m_normalAttack ? m_normalAttack->getMainTarget() : nullptr;
    if (!node)
        return best;
    const bool seesAll = m_unitBase && m_unitBase->m_unitAntiStealth;
    for (const Troop* troop : list)
        for (const auto& player : troop->m_listPlayer)
            for (const auto& candidate : player->m_listUnits) {
                const BattleUnitObject& c = *candidate;
                // An invisible unit is passed over unless this unit's row has anti-stealth. The
                // armor and race test uses the normal attack's main target, so without one the
                // search returns no target.
                if (!c.canBeAttacked() || (c.checkStatus(Status::Invisible) && !seesAll) || !accepts(*node, c))
                    continue;
                const Fix64 d = FixVector3::Distance(m_fixv3LogicPosition, c.m_fixv3LogicPosition);
                // A unit exactly at the vision limit still counts. The strict comparison keeps the
                // first of two equally near units, so the order of troops, players and units
                // decides a tie.
                if (d <= vision && (!best.m_target || d < best.m_distance)) {
                    best.m_target = candidate.get();
                    best.m_distance = d;
                }
            }
    return best;
}

void BattleUnitObject::SetLockedAttackUnit(BattleUnitObject* unit)
{
    // A lock on itself counts as no lock.
    if (unit == this)
        unit = nullptr;
    if (unit != m_lockedAttackUnit) {
        // The last buff that holds extra damage (effect 41) while the lock
        // lasts goes, not stopped. Flagged rather than erased: the buff list
        // may be walked further up the stack (a buff's own hit); flagged buffs
        // leave at the end of the unit's frame and count as gone until then.
        // A buff that ended in this step is still on the list and may be the
        // one that goes.
        for (std::size_t i = m_listBuff.size(); i-- > 0;) {
            Buff& buff = *m_listBuff[i];
            // Buffs dropped earlier are skipped, so two changes of the lock within one frame take
            // two different buffs and not the same one twice.
            if (buff.m_bDropped || !buff.ContainEffect(EffectId::kUnlocksOnNewTarget))
                continue;
            buff.m_bIsEnd = true;
            buff.m_bDropped = true;
            break;
        }
    }
    m_lockedAttackUnit = unit;
}

Fix64 BattleUnitObject::TargetInVisionTime() const
{
    // Zero means that no time has been noted. Without this test the whole game time so far would
    // be returned as time in vision.
    if (m_fixTargetInVisionLogicTime == Fix64::Zero)
        return Fix64::Zero;
    return GameData::g_fixGameLogicTime - m_fixTargetInVisionLogicTime;
}

SkillData* BattleUnitObject::getMainAttackSkill() const noexcept
{
    return m_listSkills.size() > 1 ? m_listSkills[1].get() : nullptr;
}

void BattleUnitObject::RemoveMainAttackSkill()
{
    // Acts only with exactly two skills, where the special skill is also the last one and pop_back
    // removes the right entry.
    if (m_listSkills.size() != 2)
        return;
    // Must come before pop_back, which destroys the skill and would leave the current pointer
    // dangling.
    if (m_currentSkill == m_listSkills[1].get())
        m_currentSkill = nullptr;
    m_listSkills.pop_back();
}

SkillData* BattleUnitObject::getAttackSkill() const
{
    if (checkStatus(Status::AttackDisabled) || m_listSkills.empty())
        return nullptr;
    // The special skill is chosen only when the unit has exactly two skills and skills are not
    // disabled; otherwise the normal attack is the answer.
    if (m_listSkills.size() != 2 || checkStatus(Status::SkillDisabled))
        return m_listSkills[0].get();
    return m_listSkills[1].get();
}

bool BattleUnitObject::checkSkillCanRelease(SkillData& skill)
{
    // Cleared first, so that a refused release, or one that needs no target, does not leave the
    // target of an earlier test behind.
    skill.m_startTarget = nullptr;
    if (!skill.canRelease())
        return false;
    if (m_type == CardType::Magic)
        return true;
    const SkillTriggerType trigger = skill.basicData().m_skillTrigger;
    // A skill with any other trigger cannot be released from here, and an in-battle skill needs a
    // nearest unit in vision.
    if (trigger != SkillTriggerType::Always &&
        !(trigger == SkillTriggerType::InBattle && m_toNearstInVision.m_target != nullptr))
        return false;
    const SkillTargetData* main = skill.getMainTarget();
    if (skill.skillId() == kReleasesAlways ||
        (main &&
         (main->skillTargetBase().catalog() == SkillTargetCatalog::Halo ||
          main->skillTargetBase().target() == TargetType::Self)))
        return true;
    // The filter list belongs to the troop manager and is refilled for each test, which saves an
    // allocation. Its contents hold only until the next release test.
    std::vector<TargetFilter>& filters = GameData::g_troopManager->m_releaseFilters;
    filters.clear();
    for (const auto& node : skill.SkillTargets())
        filters.push_back(node->Filter());
    const TargetObject t =
        GameData::g_troopManager->getNearestTargetInSkillRange(*this, filters, skill.AttackDistance());
    if (!t.m_target)
        return false;
    // The unit turns and the start target is set only when the release is granted; a refusal
    // changes neither.
    const auto aim = [&] {
        m_v3CurrentFaceDirection = (t.m_target->m_fixv3LogicPosition - m_fixv3LogicPosition).GetNormalized();
        skill.m_startTarget = t.m_target;
        return true;
    };
    switch (skill.skillId()) {
    case kReleasesWithinTwo:
        if (t.m_distance > Fix64(2))
            return false;
        // Being within 2 is an extra condition: the common range test below still has to pass.
        break;
    case kReleasesBeyondReachA:
    case kReleasesBeyondReachB:
        // These two skills are for targets outside the normal reach. With m_fixAttackDistance at
        // 3, a target at 3 is refused and one at 4 is taken, without the width test below.
        return t.m_distance > m_fixAttackDistance ? aim() : false;
    default:
        break;
    }
    const Fix64 width = t.m_target->m_unitBase ? t.m_target->m_unitBase->m_unitWidth : Fix64::Zero;
    // The target's width extends the reach. With an attack distance of 5 and a width of 1, a
    // target at 6 is still taken and one at 6.5 is not.
    return skill.AttackDistance() + width >= t.m_distance ? aim() : false;
}

bool BattleUnitObject::Attack(bool skill)
{
    // A skill in progress counts as attacking, so true does not mean that a new one was started.
    if (m_currentSkill)
        return true;
    // The special skill goes first; if it is disabled or cannot be released, the normal attack
    // below gets its chance.
    if (skill && m_listSkills.size() >= 2 && !checkStatus(Status::SkillDisabled) &&
        checkSkillCanRelease(*m_listSkills[1]) && !m_beatBackData) {
        doSkill(*m_listSkills[1], nullptr, nullptr);
        return true;
    }
    if (!m_listSkills.empty() && checkSkillCanRelease(*m_listSkills[0])) {
        doSkill(*m_listSkills[0], nullptr, nullptr);
        return true;
    }
    return false;
}

void BattleUnitObject::doSkill(SkillData& skill, const TargetObject* target, Player* replaceMaker)
{
    // The path is dropped even if a running skill then keeps the new one from starting.
    ClearPath();
    if (m_currentSkill)
        return;
    skill.start(target, replaceMaker);
    m_currentSkill = &skill;
}

void BattleUnitObject::stopSkill()
{
    if (!m_currentSkill)
        return;
    const SkillBase& row = m_currentSkill->basicData();
    // This skill gives way only once its unit has been killed; until then the stop request is
    // logged and ignored.
    if (row.m_skillId == SkillId::kRunsThroughStun && !m_bKilled) {
        EngineTools::Log("狼人的变身技能不可以被打断");
        return;
    }
    // An on-die skill runs to its end.
    if (row.m_skillTrigger == SkillTriggerType::OnDie)
        return;
    m_currentSkill->Stop();
    m_currentSkill = nullptr;
}

void BattleUnitObject::ResetSkillCoolDown(std::int32_t type)
{
    for (const auto& skill : m_listSkills)
        skill->resetCooldown(type);
}

void BattleUnitObject::OnSkillDoAction(SkillData&, std::int32_t) {}

} // namespace HotFix_Common

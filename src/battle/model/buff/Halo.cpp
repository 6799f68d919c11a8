#include "battle/model/buff/Halo.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"

#include "lockstep/UnitWidthUtils.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;

namespace {

// Every unit of every player of `troops`, in list order; the unit lists are
// walked by index because taking or dropping a halo never changes them.
template <typename Visit>
void ForEachUnit(const std::vector<Troop*>& troops, Visit&& visit)
{
    for (Troop* troop : troops)
        for (const auto& player : troop->listPlayer())
            for (std::size_t i = 0; i < player->m_listUnits.size(); ++i)
                visit(*player->m_listUnits[i]);
}

} // namespace

Halo::Halo(SkillTargetData* skillTarget, BattleUnitObject* maker)
    : Buff(skillTarget, nullptr), m_fixRange(skillTarget ? skillTarget->TargetDistance() : Fix64::Zero), m_maker(maker)
{}

// The records on units keep their halo alive: none is left pointing here.
Halo::~Halo() = default;

void Halo::updateLogic(Fix64)
{
    if (m_bIsEnd)
        return;
    if (!m_maker || m_maker->m_bKilled) {
        m_bIsEnd = true;
        ClearUnit();
        return;
    }
    if (!m_bNeedUpdate || !m_skillTarget || !m_maker->m_player || !m_maker->m_player->m_troop)
        return;
    if (const std::vector<Troop*>* troops =
            GameData::g_troopManager->getTargetTroops(*m_maker, m_skillTarget->Filter()))
        ForEachUnit(*troops, [&](BattleUnitObject& unit) {
            if (checkUnitInRange(unit))
                unit.AddHalo(*this);
            else
                unit.RemoveHalo(*this);
        });
    m_bNeedUpdate = false;
}

bool Halo::checkUnitInRange(const BattleUnitObject& unit) const
{
    if (!m_skillTarget || !m_maker || !unit.m_unitBase)
        return false;
    if (!m_skillTarget->checkTargetArmor(unit.m_unitBase->m_unitArmor))
        return false;
    // The footprint factor is at most 1, so a centre farther than the range
    // plus the width is out of reach whatever the angle. Most units are far:
    // the squared distance refuses them without the root, the root refuses
    // the rest of those before the arctangent.
    const Fix64 dx = unit.m_fixv3LogicPosition.x - m_maker->m_fixv3LogicPosition.x;
    const Fix64 dz = unit.m_fixv3LogicPosition.z - m_maker->m_fixv3LogicPosition.z;
    const Fix64 squared = dx * dx + dz * dz;
    const Fix64 width = unit.m_unitBase->m_unitWidth;
    const Fix64 widthBound = UnitWidthUtils::ScaledWidthBound(width);
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    if (widthBound != Fix64::MaxValue && m_fixRange.RawValue() >= 0 && m_fixRange.RawValue() < kLimit &&
        Fix64::SqrtSurelyAtLeast(squared, m_fixRange + widthBound + Fix64::FromRaw(1)))
        return false;
    const Fix64 root = Fix64::Sqrt(squared);
    if (root - (width > Fix64::Zero ? width : Fix64::Zero) > m_fixRange)
        return false;
    // PolarCoordinate(maker, unit) of the same offset, its root reused.
    const Fix64 angle = GameData::g_troopManager ? GameData::g_troopManager->m_polarAngles.Angle(dx, dz)
                                                 : UnitWidthUtils::PolarAngle(dx, dz);
    const Fix64 distance =
        root - width * UnitWidthUtils::WidthScale(LockStep::FixVector2(root, angle), unit.m_unitBase->m_unitType);
    return distance <= m_fixRange;
}

void Halo::ClearUnit()
{
    if (GameData::g_troopManager)
        ForEachUnit(GameData::g_troopManager->listTroops(), [&](BattleUnitObject& unit) { unit.RemoveHalo(*this); });
}

void Halo::ResetUnit(BattleUnitObject& unit)
{
    std::vector<ReachMemo> memo;
    ResetUnit(unit, memo);
}

void Halo::ResetUnit(BattleUnitObject& unit, std::vector<ReachMemo>& memo)
{
    if (m_bIsEnd || !m_maker || !m_skillTarget || !m_maker->m_player || !m_maker->m_player->m_troop || !unit.m_player)
        return;
    const SkillTargetBase* row = &m_skillTarget->skillTargetBase();
    // Groups follow one another in the halo list more often than not: the
    // latest answer is looked at first.
    auto same = [&](const ReachMemo& m) { return m.maker == m_maker && m.row == row && m.range == m_fixRange; };
    const ReachMemo* known = nullptr;
    if (!memo.empty() && same(memo.back())) {
        known = &memo.back();
    } else if (const auto it = std::find_if(memo.begin(), memo.end(), same); it != memo.end()) {
        std::iter_swap(it, memo.end() - 1);
        known = &memo.back();
    } else {
        const std::vector<Troop*>* troops =
            GameData::g_troopManager->getTargetTroops(*m_maker, m_skillTarget->Filter());
        const bool targeted =
            troops && std::find(troops->begin(), troops->end(), unit.m_player->m_troop) != troops->end();
        memo.push_back(ReachMemo{m_maker, row, m_fixRange, targeted, targeted && checkUnitInRange(unit)});
        known = &memo.back();
    }
    if (!known->targeted)
        return;
    if (known->reached)
        unit.AddHalo(*this);
    else if (!unit.m_listHalo.empty()) // nothing to drop: a unit re-tested after its move dropped them all
        unit.RemoveHalo(*this);
}

std::string Halo::UniqueID() const
{
    return (m_maker ? m_maker->m_strUniqueId : std::string()) + "-" + std::to_string(buffId());
}

} // namespace HotFix_Common

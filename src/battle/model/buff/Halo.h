#pragma once
// An area effect a unit carries: while its maker lives, every unit of the
// node's target side within reach carries the halo's effects and statuses.
// A buff without carrier; its times are not used. Made by the maker's halo
// node, kept by the team manager's halo manager, re-tested when flagged (the
// maker or a halo of the same buff id moved) and per unit when that unit
// moves or dies. The units it reaches hold its records (HaloOnUnit). Logic
// thread only.

#include "battle/model/buff/Buff.h"

#include "lockstep/Fix64.h"

#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class SkillTargetBase;
class SkillTargetData;

class Halo : public Buff, public std::enable_shared_from_this<Halo> {
public:
    // Reach = the node's target distance; flagged for the first halo pass.
    Halo(SkillTargetData* skillTarget, BattleUnitObject* maker);
    Halo(BattleUnitObject* maker, SkillTargetData* skillTarget) : Halo(skillTarget, maker) {}
    ~Halo() override;

    // Maker killed: the halo ends and leaves every unit. Flagged: every unit
    // of the target troops takes or drops it by the reach test
    // (BattleUnitObject::AddHalo, RemoveHalo).
    void updateLogic(LockStep::Fix64 dt) override;
    // Armour passes the node's filter and the edge distance from the maker
    // is within reach.
    [[nodiscard]] bool checkUnitInRange(const BattleUnitObject& unit) const;
    // Every unit of the battle detaches the halo.
    void ClearUnit();
    // Re-tests one unit when it belongs to one of the halo's target troops.
    void ResetUnit(BattleUnitObject& unit);
    // One unit's re-test by every halo, answered once per group: halos of
    // one maker, one node row and one range (a halo skill cast again raises
    // one more, and every one of them lasts as long as its maker) reach the
    // same troops (the row's target side seen from the maker's troop) and
    // pass or fail the same reach test (the row's armour filter, the
    // maker's and the unit's positions, the range). Taking or dropping a
    // halo changes none of these.
    struct ReachMemo {
        const BattleUnitObject* maker;
        const SkillTargetBase* row;
        LockStep::Fix64 range;
        bool targeted; // the unit's troop is one of the halo's target troops
        bool reached;
    };
    void ResetUnit(BattleUnitObject& unit, std::vector<ReachMemo>& memo);

    [[nodiscard]] bool NeedUpdate() const noexcept { return m_bNeedUpdate; }
    void NeedUpdate(bool value) noexcept { m_bNeedUpdate = value; }
    [[nodiscard]] std::string UniqueID() const;
    [[nodiscard]] BattleUnitObject* Maker() const noexcept { return m_maker; }
    [[nodiscard]] LockStep::Fix64 Range() const noexcept { return m_fixRange; }

private:
    LockStep::Fix64 m_fixRange; // world units
    BattleUnitObject* m_maker;
    bool m_bNeedUpdate = true;
};

} // namespace HotFix_Common

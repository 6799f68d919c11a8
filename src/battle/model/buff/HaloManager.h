#pragma once
// The live halos of a battle in the order they were made; owned by the team
// manager and made anew when it is cleared. Its pass runs once per logic
// frame after every troop's units have stepped. Logic thread only.

#include "battle/model/buff/Halo.h"

#include "lockstep/Fix64.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;

class HaloManager {
public:
    // Room for kReservedHalos halos and as many memo entries up front.
    HaloManager();

    // Appends a halo; it lives as long as the list keeps it.
    void addHalo(std::shared_ptr<Halo> halo);
    // Takes a halo off every unit and out of the list.
    void removeHalo(const Halo& halo);
    // Every halo's step by index (the list may grow), then the ended ones
    // removed from the back.
    void updateLogic(LockStep::Fix64 dt);
    // The first halo that is `halo` or has its buff id: flagged for the next
    // pass and taken off every unit.
    void HaloNeedUpdate(const Halo& halo);
    // Every halo re-tests the unit.
    void ResetUnit(BattleUnitObject& unit);
    [[nodiscard]] const std::vector<std::shared_ptr<Halo>>& HaloList() const noexcept { return m_listHalos; }

    std::vector<std::shared_ptr<Halo>> m_listHalos;

private:
    // Every cast of a halo skill raises one more halo that lasts as long as
    // its maker, so the list grows all battle long: room made at the start
    // keeps a battle's frames from growing it (the shipped seed-1 battles hold
    // up to about 200 at once, some long 2v2 battles more than 512).
    static constexpr std::size_t kReservedHalos = 2048;
    std::vector<Halo::ReachMemo> m_reachMemo; // ResetUnit's, kept for its storage
};

} // namespace HotFix_Common

#pragma once
// The immobile unit of building cards (towers and the like), fighting with
// the soldier's logic. Before it stands anywhere its requested position is
// searched on the navigation grid, so that it stands neither in a wall nor
// on another building; its death is reported to the map.

#include "battle/model/unit/UnitSoldier.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class UnitBuilding : public UnitSoldier {
public:
    // A bare building without row (tests).
    UnitBuilding() { m_type = CardType::Building; }
    UnitBuilding(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                 std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel);

    // The placement search: walked in toward the own hero when unwalkable,
    // moved clear of other buildings and arsenal towers (levels 1 to 4 of the
    // eight directions), then pushed out of walls along x and along z so its
    // body edge meets the wall. Bounded: 20 steps in, 4 levels out, and one
    // look per side within the body width; what does not fit keeps its point.
    [[nodiscard]] LockStep::FixVector3 RetrievePosition(LockStep::FixVector3 pos) override;
    // Immobile, kind Building, attackable; the view.
    void onCreate() override;
    // The soldier's frame; building 305 also drops a target out of its reach.
    void OnLogic(LockStep::Fix64 dt) override;
    // The soldier's death; a crystal ends the battle; the map is told.
    void onDie() override;
    void OnHit(LockStep::Fix64) override {}

    // pos moved `level` widths along the first of the eight directions that
    // fits; Infinity when none does.
    [[nodiscard]] LockStep::FixVector3 GetNewPosition(LockStep::FixVector3 pos, std::int32_t level) const;
    // Both cells on the way are buildable and the nearest building stands
    // clear of the new point.
    [[nodiscard]] bool GetNewPositionByDirection(LockStep::FixVector3 pos, LockStep::FixVector3 dir, LockStep::Fix64 w,
                                                 std::int32_t level) const;

private:
    [[nodiscard]] LockStep::Fix64 Width() const;
};

} // namespace HotFix_Common

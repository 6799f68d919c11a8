#pragma once
// What the computer player asks of the battle map of the current mode: its
// behaviour-state lists, whether computer players are stopped, the enemy it
// should chase, whether it looks for targets only through the map, the
// placement band of catalog 6 maps, and whether a treasure box stands. A map
// class offers them by deriving from AIMap beside MapObject; a map without it
// gives the answers of the defaults below (no state lists, never stopped, no
// enemy of its own, the full band, no treasure box).

#include "lockstep/FixVector2.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class AIStateManager;
class BattleUnitObject;
class MapTreasure;
class Player;
class PlayerAI;
class UnitTreasure;

class AIMap {
public:
    virtual ~AIMap() = default;

    // A new state machine for `player` with the mode's builder lists.
    [[nodiscard]] virtual std::unique_ptr<AIStateManager> CreateAIStateManager(PlayerAI& player);
    // Computer players produce empty operations while set.
    [[nodiscard]] virtual bool AIStop() const { return false; }
    // The unit the hero should chase when it has no lock target, or none.
    [[nodiscard]] virtual BattleUnitObject* GetEnemyUnit(BattleUnitObject& /*hero*/) { return nullptr; }
    // Heroes look for a target only through GetEnemyUnit.
    [[nodiscard]] virtual bool ForceGetEnemy() const { return false; }
    // Catalog 6 maps: x is the smallest, y the largest placement x.
    [[nodiscard]] virtual LockStep::FixVector2 GetPlaceRect(Player& /*player*/) { return {}; }
    // Some map treasure has a live unit.
    [[nodiscard]] virtual bool CheckHasTreasureBox() { return false; }
    // The treasure team's player, whose units the treasure states go for;
    // by default the first player of the treasure team.
    [[nodiscard]] virtual Player* TreasurePlayer();
    // `player` may pick `treasure` up now.
    [[nodiscard]] virtual bool CanPickupTreasure(UnitTreasure& /*treasure*/, Player& /*player*/) { return true; }
    // The energy opening `treasure` costs (0 where the mode charges none).
    [[nodiscard]] virtual std::int32_t TreasureUseEnergy(const UnitTreasure& /*treasure*/) { return 0; }
    // The treasure slot of the treasure modes the computer player goes for, or none.
    [[nodiscard]] virtual MapTreasure* GetNearestTreasure(PlayerAI& /*player*/) { return nullptr; }

    // The current map's answers: its own when it derives from AIMap, else
    // the defaults'.
    [[nodiscard]] static AIMap& Current();
};

} // namespace HotFix_Common

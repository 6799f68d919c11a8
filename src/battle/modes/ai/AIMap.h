#pragma once
// What the computer player asks of the battle map of the current mode: its
// behaviour-state lists, whether computer players are stopped, the enemy it
// should chase, whether it looks for targets only through the map, the
// placement band of catalog 6 maps, whether a treasure box stands, and the
// treasure rules. The defaults below answer from the current map's own hooks
// (GameData::g_map: CreateAIStateManager's kind lists turned into the state
// classes' builders, AIStop, GetEnemyUnit, ForceGetEnemy, GetPlaceRect,
// CheckHasTreasureBox, the treasure-team player, CanPickupTreasure, the slot
// the treasure three-against-three map or the adventure treasure hunt
// chooses); without a map they give no state lists, never stopped, no enemy,
// the full band and no treasure box. A map class may also derive from AIMap
// beside MapObject to answer for itself.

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

    // A new state machine for `player` with the mode's builder lists and the
    // treasure-box-beyond-distance builder for forced picks.
    [[nodiscard]] virtual std::unique_ptr<AIStateManager> CreateAIStateManager(PlayerAI& player);
    // Computer players produce empty operations while set.
    [[nodiscard]] virtual bool AIStop() const;
    // The unit the hero should chase when it has no lock target, or none.
    [[nodiscard]] virtual BattleUnitObject* GetEnemyUnit(BattleUnitObject& hero);
    // Heroes look for a target only through GetEnemyUnit.
    [[nodiscard]] virtual bool ForceGetEnemy() const;
    // Catalog 6 maps: x is the smallest, y the largest placement x.
    [[nodiscard]] virtual LockStep::FixVector2 GetPlaceRect(Player& player);
    // Some map treasure has a live unit.
    [[nodiscard]] virtual bool CheckHasTreasureBox();
    // The treasure team's player, whose units the treasure states go for:
    // the map's, else the first player of the treasure team.
    [[nodiscard]] virtual Player* TreasurePlayer();
    // `player` may pick `treasure` up now (the map's check gives OK).
    [[nodiscard]] virtual bool CanPickupTreasure(UnitTreasure& treasure, Player& player);
    // The energy opening `treasure` costs: the price the map gave the box
    // when it was made (0 where the mode charges none).
    [[nodiscard]] virtual std::int32_t TreasureUseEnergy(const UnitTreasure& treasure);
    // The treasure slot the computer player goes for: the choice of the
    // treasure three-against-three map or of the adventure treasure hunt
    // (each its own GetNearestTreasure); none on other maps.
    [[nodiscard]] virtual MapTreasure* GetNearestTreasure(PlayerAI& player);

    // The current map's answers: its own when it derives from AIMap, else
    // the defaults', which read its MapObject hooks.
    [[nodiscard]] static AIMap& Current();
};

} // namespace HotFix_Common

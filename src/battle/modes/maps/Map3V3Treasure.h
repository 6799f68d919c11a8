#pragma once
// The map of the treasure three-against-three room: two teams of heroes
// fight over treasures. Each treasure slot belongs to one zone of a three by
// three cut of the grid and comes back after its interval at a random
// walkable cell of its zone. No crystal, tower, poison ring or victory row:
// the battle ends when a team has lost every hero (the base rule) or the
// local player leaves; the team with fewer dead heroes wins. Dead heroes do
// not come back.

#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class Map3V3Treasure : public MapObject {
public:
    explicit Map3V3Treasure(const MapInfo& info, UDPManager* net = nullptr);

    // Treasure slots from "TreasureList"; the position check stays off.
    void OnBattleInit() override;
    // Local surrender exit and treasure respawns only.
    void OnLogic() override;
    [[nodiscard]] AIStateBuilderLists CreateAIStateManager(const PlayerAI& ai) override;
    void OnPickTreasure(BattleUnitObject* treasure, Player& player) override;
    // Map-ready step, treasure team, start energy, the battle-entry dialogue.
    void OnBattleInited() override;
    [[nodiscard]] bool IsEnd() override { return false; }
    // Team 2 wins when it lost fewer heroes than team 1, else team 1.
    [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) override;
    void OnHeroDie(UnitHero& hero) override;
    [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                              std::int32_t index) override;
    [[nodiscard]] bool IsHeroEnableStrength() override { return false; }
    [[nodiscard]] PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) override;

    // The slot whose treasure the player's hero should go for, claimed for
    // the player; none. Sorts the slot list by distance (the order of every
    // later scan).
    [[nodiscard]] MapTreasure* GetNearestTreasure(Player& player);
};

} // namespace HotFix_Common

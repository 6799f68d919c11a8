#pragma once
// The map of the tower-defence room: team 1 defends one crystal at the
// origin; team 2's units come in rounds from the start data's tower-defence
// bases, a round possibly bringing boss computer players. Ten energy
// treasures appear at random points round the origin. The defenders win
// once every base has spawned all its rounds and team 2 has no living unit;
// they lose when the local hero dies or the crystal falls.

#include "battle/core/MapTdBase.h"
#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class MapRespawnBoss;

class MapMultipleTD : public MapObject {
public:
    static constexpr std::int32_t kCrystalId = 2001;
    static constexpr std::int32_t kEnergyTreasureId = 4009;
    static constexpr std::int32_t kEnergyTreasureSlots = 10;
    static constexpr std::int32_t kEnergyTreasureInterval = 60; // s

    explicit MapMultipleTD(const MapInfo& info, UDPManager* net = nullptr);

    // Rounds due this frame, energy treasures, the stage-clear win or the victory rows.
    void OnLogic() override;
    [[nodiscard]] AIStateBuilderLists CreateAIStateManager(const PlayerAI& ai) override;
    void OnBattleInited() override;
    [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) override;
    // The local hero loses the battle; another defender respawns; attackers nothing.
    void OnHeroDie(UnitHero& hero) override;
    // Team 1 at its base marker, others at their base's tower marker.
    [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                              std::int32_t index) override;
    [[nodiscard]] PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) override;
    [[nodiscard]] bool CanPlaceCard(const Player& player, const CardBase& card) override;
    [[nodiscard]] BattleUnitObject* GetEnemyUnit(BattleUnitObject& unit) override;

    // "rounds spawned/rounds of the first base", e.g. "3/10".
    [[nodiscard]] std::string GetStageText() const;
    Player* CreateAiPlayer(const MapRespawnBoss& boss);
    // Draws x, z and the energy it gives, in that order; the treasure team makes it.
    std::shared_ptr<UnitTreasure> CreateRandomEnergyTreasure(std::int32_t unitId);
    [[nodiscard]] bool IsStageClear() const;

    std::vector<MapTdBase> m_TdBase;
    Player* m_tdPlayer = nullptr; // owner of every round unit, in team 2
    const LockStep::Fix64 m_centerRadius{6};
    const LockStep::Fix64 m_x1{-6}, m_x2{6}, m_z1{-6}, m_z2{6};
    LockStep::Fix64 m_nRandomEnergyMin{1};
    LockStep::Fix64 m_nRandomEnergyMax{5};
    std::int32_t m_nStageIndex = 0;
    std::int32_t m_nStageTotal = 0;
};

} // namespace HotFix_Common

#pragma once
// The map of the three-against-three room. Each side owns a crystal at its
// base and towers along its half; soldier waves from the wave table march
// from both bases along three lanes; heroes come back after death, and every
// fallen hero and every destroyed tower leaves a treasure box; the battle
// ends when a crystal falls (the crystal's own death rule). The base map's
// set-up after the players exist and its per-frame rules do not run here.

#include "battle/core/MapPath.h"
#include "battle/detail/BlockPool.h"
#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class Map3V3 : public MapObject {
public:
    static constexpr std::int32_t kCrystalId = 2001;
    static constexpr std::int32_t kTowerId = 2002;
    static constexpr std::int32_t kLanes = 3;
    static constexpr std::int32_t kUnitLimit = 5;

    // Reloads the wave table; a table that does not load, or a wave unit
    // without a unit row, is a load error (the room table then makes no map).
    explicit Map3V3(const MapInfo& info, UDPManager* net = nullptr);

    [[nodiscard]] std::int32_t MapTreasureUseEnergy(std::int32_t unitId) override;
    [[nodiscard]] std::optional<std::string> MapTreasureSkin(std::int32_t unitId) override;
    // Respawn points, lane routes and soldier lanes from the markers.
    void OnBattleInit() override;
    // The placed card goes straight back into the hand.
    void OnPlayerPlaceCardEnd(Player& player, std::int32_t cardId, std::int32_t level) override;
    // Local surrender exit, due waves, computer players' treasure orders.
    void OnLogic() override;
    [[nodiscard]] AIStateBuilderLists CreateAIStateManager(const PlayerAI& ai) override;
    // Crystal owners with their crystals and towers, the treasure team,
    // lane marches, start energy and full hands.
    void OnBattleInited() override;
    [[nodiscard]] bool IsEnd() override { return false; }
    // The team whose crystal stands when the other's fell wins; nobody while both stand.
    [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetScore() override { return 0; }
    // Respawn, a box where the hero fell, energy back to the start energy,
    // a new march for a computer player; never ends the battle.
    void OnHeroDie(UnitHero& hero) override;
    void OnBuildingDie(UnitBuilding& building) override;
    // The troop's respawn point, offset along z by index (0, +1, -1, +2, -2).
    [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                              std::int32_t index) override;
    [[nodiscard]] bool IsHeroEnableStrength() override { return false; }
    [[nodiscard]] PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) override;
    [[nodiscard]] LockStep::Fix64 BuildingDuration() override { return LockStep::Fix64(90); }
    // A computer player's march: along a random lane route of its team, then
    // an attack on the enemy crystal.
    void SetPlayerAIOperator(Player& player) override;

    [[nodiscard]] const HotFix_Common::MapPath* GetRandomPath(std::int32_t troopId);
    // The treasure team's player makes a box at `position`.
    void CreateTreasureBox(const LockStep::FixVector3& position);
    // The live box nearest to the player's hero, when within its vision.
    [[nodiscard]] UnitTreasure* GetNearestTreasure(const Player& player) const;
    // The nearest unclaimed live map treasure 4002 within the hero's vision,
    // claimed for the player. No battle step calls it.
    [[nodiscard]] UnitTreasure* GetNearestMagicTreasure(Player& player);
    // Team 1's computer players with few units and a box in sight get a
    // plain order first. No battle step calls it.
    void MapAILogic();

    // Waves that came with their lanes, and lane towers that fell to damage.
    [[nodiscard]] std::int32_t WavesSpawned() const noexcept { return m_nWavesSpawned; }
    [[nodiscard]] std::int32_t TowersKilledByDamage() const noexcept { return m_nTowersKilledByDamage; }

    std::vector<HotFix_Common::MapPath> m_listPath1, m_listPath2;
    std::vector<LockStep::FixVector3> m_listRespawn; // entry troop id - 1
    std::vector<HotFix_Common::MapPath> m_listSoldierPath1, m_listSoldierPath2;
    Player* player1 = nullptr; // crystal owners (owned by their teams)
    Player* player2 = nullptr;
    // Every box made, dead ones staying: recycled blocks, as a hero that dies
    // mid-battle leaves one more.
    detail::PoolList<std::shared_ptr<UnitTreasure>> m_listTreasureUnit;

private:
    void CreateCrystalAndTowers(std::int32_t troopId);
    void LogicWaves();
    void LogicTreasureOrders();

    std::int32_t m_nWavesSpawned = 0;
    std::int32_t m_nTowersKilledByDamage = 0;
};

} // namespace HotFix_Common

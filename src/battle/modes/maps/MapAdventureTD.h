#pragma once
// Adventure catalog 3, tower defence: timed enemy waves (the descriptor's
// first wave list) come for troop 1 as units of a packet-less owner in
// troop 2; timed building waves (the second list) arm troop 1's first
// player at four fixed points. Won when every enemy wave has come and no
// enemy unit is left. The base per-tick rules do not run.

#include "battle/core/MapRespawnList.h"
#include "battle/modes/maps/MapObject.h"

#include <vector>

namespace HotFix_Common {

class MapAdventureTD : public MapObject {
public:
    explicit MapAdventureTD(const MapInfo& info, UDPManager* net = nullptr);

    void OnBattleInit() override;
    void OnLogic() override;
    void OnBattleInited() override;
    // Troop 1: (-0.5, 0, 0); others: base (index mod bases) + 1.
    [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                              std::int32_t index) override;

    // The building point of `index`; FixVector3::Infinity from 4 on.
    [[nodiscard]] static LockStep::FixVector3 GetBuildingRespawnPosition(std::int32_t index);

    // Enemy waves that came.
    [[nodiscard]] std::int32_t WavesSpawned() const noexcept { return m_nWavesSpawned; }

    std::vector<MapRespawnList> m_respawnListEnemy;    // consumed from the front
    std::vector<MapRespawnList> m_respawnListBuilding; // consumed from the front
    Player* m_tdPlayer = nullptr;                      // owner of the enemy units, in troop 2 (owned by the team)

private:
    std::int32_t m_nWavesSpawned = 0;
};

} // namespace HotFix_Common

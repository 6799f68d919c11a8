#pragma once
// The map behind the card-information screen's preview: a small offline
// battle in which player 1 of team 1 and player 2 of team 2 each play a list
// of waves of placed cards. The map plays the first wave of each side, lets
// them fight for at most 10 s, cleans the field and plays the next waves,
// looping through both lists while the preview is open. The preview may
// hand in new wave lists at any time (UpdateRespawnList).

#include "battle/core/MapRespawnList.h"
#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace HotFix_Common {

class MapCardView : public MapObject {
public:
    enum class MapCardViewState : std::int32_t { Battling = 1, Clean = 2, Cleaned = 3, Respawn = 4 };

    static constexpr std::int32_t kBattleSeconds = 10;

    explicit MapCardView(const MapInfo& info, UDPManager* net = nullptr);

    void OnBattleInit() override {}
    void OnLogic() override;
    // The base set-up, then the two sides' players and the view preloads.
    void OnBattleInited() override;

    // Both sides have waves.
    [[nodiscard]] bool HasRespawnUnit() const;
    // Clears the field and restarts the loop from Respawn with the new lists.
    void UpdateRespawnList(std::optional<std::vector<MapRespawnList>> list1,
                           std::optional<std::vector<MapRespawnList>> list2);
    // Both sides' units and every bullet go at once; the wave and create lists empty.
    void ClearMap();
    void CacheUnit();
    // Checks that every unit of the waves has a unit row; the view pool of
    // the battle scene preloads their views (headless: none).
    void CacheRespawnList(const std::optional<std::vector<MapRespawnList>>& list);
    // Places one wave unit once its time has come: true when placed.
    bool CreateUnit(Player& player, const MapRespawnUnit& respawnUnit);

    [[nodiscard]] MapCardViewState mapCardViewState() const noexcept { return m_mapCardViewState; }
    void mapCardViewState(MapCardViewState state) noexcept { m_mapCardViewState = state; }

    MapCardViewState m_mapCardViewState = MapCardViewState::Respawn;
    std::optional<std::vector<MapRespawnList>> m_respawnList1, m_respawnList2;
    Player* player1 = nullptr;
    Player* player2 = nullptr;
    std::vector<MapRespawnUnit> m_currentCreateList1, m_currentCreateList2;
    LockStep::Fix64 fixNextCommandTime;
    LockStep::Fix64 fixBattleEndTime;

private:
    void StartWave(std::optional<std::vector<MapRespawnList>>& list, std::vector<MapRespawnUnit>& create);
};

} // namespace HotFix_Common

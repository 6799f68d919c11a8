#pragma once
// Adventure catalog 6, face to face: each side has a crystal, timed building
// waves that walk the lane of their marker and timed card grants, both
// repeating in a cycle, and a band of x in which it may place cards. A
// crystal's fall ends the battle; a hero's death does not. The base per-tick
// rules do not run.

#include "battle/core/MapCardList.h"
#include "battle/core/MapPath.h"
#include "battle/core/MapRespawnList.h"
#include "battle/modes/maps/MapObject.h"

#include <memory>
#include <vector>

namespace HotFix_Common {

class MapAdventureMagic : public MapObject {
public:
    static constexpr std::int32_t kSideTwoPlayerId = 10001;

    explicit MapAdventureMagic(const MapInfo& info, UDPManager* net = nullptr);

    void OnBattleInit() override;
    void OnLogic() override;
    void OnBattleInited() override;
    [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) override;
    void OnHeroDie(UnitHero& /*hero*/) override {}
    [[nodiscard]] LockStep::FixVector2 GetPlaceRect(const Player& player) override;

    // Waves of both sides that came.
    [[nodiscard]] std::int32_t WavesSpawned() const noexcept { return m_nWavesSpawned; }

    std::vector<LockStep::FixVector3> m_respawnPointList1;
    std::vector<LockStep::FixVector3> m_respawnPointList2;
    std::vector<MapRespawnList> m_respawnList1;
    std::vector<MapRespawnList> m_respawnList2;
    std::vector<std::shared_ptr<HotFix_Common::MapPath>> m_soliderPath1;
    std::vector<std::shared_ptr<HotFix_Common::MapPath>> m_soliderPath2;
    std::vector<MapCardList> m_cardList1;
    std::vector<MapCardList> m_cardList2;
    Player* player1 = nullptr; // owned by the teams
    Player* player2 = nullptr;

private:
    void RespawnSide(std::vector<MapRespawnList>& list, const std::vector<LockStep::FixVector3>& points,
                     const std::vector<std::shared_ptr<HotFix_Common::MapPath>>& paths, LockStep::Fix64 step,
                     Player* owner);
    static void GrantCards(std::vector<MapCardList>& list, Player* owner);

    std::int32_t m_nWavesSpawned = 0;
};

} // namespace HotFix_Common

#pragma once
// The map of the two-against-two room: two teams of two on a map of the base
// kind. Heroes do not come back; the team that lost fewer heroes wins.
// Everything else is the base map's.

#include "battle/modes/maps/MapObject.h"

#include <cstdint>
#include <vector>

namespace HotFix_Common {

class Map2V2 : public MapObject {
public:
    explicit Map2V2(const MapInfo& info, UDPManager* net = nullptr);

    void OnBattleInit() override;
    // Base id 0 or less: a random walkable cell; otherwise base min(id,
    // bases), one unit further along x for every hero placed there before.
    [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                              std::int32_t index) override;
    // Troop 2 wins when it lost fewer heroes than troop 1, else troop 1;
    // `value`, surrender and exit do not change it.
    [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) override;
    void OnHeroDie(UnitHero& hero) override;

    // Heroes placed at each base, in base order.
    std::vector<std::int32_t> m_listBaseCount;
};

// Shows the battle screen's hero-death panel when the dead hero is the local
// player's and the battle goes on (nothing headless, where there is no screen).
void ShowHeroDieDialogue(MapObject& map, const UnitHero& hero);

} // namespace HotFix_Common

#pragma once
// The map a headless battle runs on. MakeBattleMap is the one place that
// chooses and makes it; until the map classes of the modes exist it makes
// DuelRules, the one-against-one rules the runner needs: heroes start at the
// base markers, the battle waits its start frames, and it ends when a team
// has lost every hero or a player has surrendered, with a result per player
// and the battle score.

#include "NetPacket.pb.h"
#include "battle/core/MapObject.h"
#include "runner/BattleContent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {
class MapInfo;
class UDPManager;
} // namespace HotFix_Common

namespace BattleRunner {

class DuelRules final : public HotFix_Common::MapObject {
public:
    using PlayerScorePacket = Packet::GameResultPacket::PlayerScorePacket;

    DuelRules(MapMarkers markers, HotFix_Common::UDPManager& net);

    void OnLogic() override;
    // Base `baseId` (1-based) of the markers; the zero vector outside them.
    [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                              std::int32_t index) override;

    // One record per player of every team but the treasure team, in team and
    // player order: win 1 for a team that still has a hero (0 once a player of
    // it surrendered or left), or `value` forced onto everyone when it is 0 or 1.
    [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) const;
    // 200 per card left in hands and decks plus the hit points of every live hero.
    [[nodiscard]] std::int32_t GetScore() const;
    // Ends the battle once: the flag, the result and score to the network manager.
    void GameToEnd(std::int32_t win);

private:
    MapMarkers m_markers;
    HotFix_Common::UDPManager& m_net;
    bool m_bEnded = false;
};

// The two steps through which the runner reaches the map; a battle's map is
// chosen and prepared only here.
//
// The map for the start packet's room type and descriptor, with the energy
// cap of its mode set, given the loaded level; none (with `error`) for a room
// the runner cannot play. Called before the players are made (their heroes
// ask the map where to start).
[[nodiscard]] std::shared_ptr<HotFix_Common::MapObject> MakeBattleMap(const Packet::GameInitPacket& start,
                                                                      const HotFix_Common::MapInfo& info,
                                                                      const LoadedMap& map,
                                                                      HotFix_Common::UDPManager& net,
                                                                      std::string& error);

// Once every player exists: the map's set-up that needs the players (here:
// every player is told that the map is ready).
void OnPlayersMade(HotFix_Common::MapObject& map);

} // namespace BattleRunner

#pragma once
// Every team of the running battle, in the least form that the lockstep loop
// needs: the operation hand-out and the guarded world step of one logic frame,
// the last positions, the render positions and the reset between battles. One
// instance, made by the battle globals and kept for the whole run. The team
// manager of the battle model replaces it.

#include "battle/view/RenderFraction.h"

#include "lockstep/Fix64.h"
#include "NetPacket.pb.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class HaloManager;
class Player;
class Troop;

class TroopManager {
public:
    static constexpr std::int32_t TreasureTroopId = 0;

    TroopManager();
    ~TroopManager();
    TroopManager(const TroopManager&) = delete;
    TroopManager& operator=(const TroopManager&) = delete;

    // One logic frame of the world: hands each player the first operation of
    // `packet` that carries its id (none without a record), then advances every
    // team, the halos, the two separation passes and each team's end of frame.
    // An error in that world step ends it for this frame and is logged.
    void updateLogic(LockStep::Fix64 dt, const Packet::SingleFramePacket* packet);
    void recordLastPos();
    void updateRenderPosition(RenderFraction interpolation);

    // Empties the teams, the caches and the weight list; a new halo manager.
    void Clear();
    // Empties the team list only (when a battle scene closes); the halos stay
    // until the next Clear.
    void ClearTroopList();
    Troop* addTroop(std::unique_ptr<Troop> troop);
    [[nodiscard]] Troop* getTroop(std::int32_t troopId) const;

    std::vector<std::unique_ptr<Troop>> m_listTroops;
    std::unique_ptr<HaloManager> m_haloManager;
    Player* LocalPlayer = nullptr;
    // Ground units taking part in separation, in weight order.
    std::vector<BattleUnitObject*> m_listUnitsOrderByWeight;
};

} // namespace HotFix_Common

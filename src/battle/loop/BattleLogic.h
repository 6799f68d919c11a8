#pragma once
// Owns the lockstep loop of one battle, starts, pauses and ends it, and runs
// one logic frame: last positions, the map's start wait, bullets, the teams
// with the frame record, the map's rules. The battle scene makes one per
// battle and calls updateLogic once per rendered frame. Main thread only.

#include "battle/loop/LockStepLogic.h"
#include "battle/view/RenderFraction.h"

#include "packet/Fwd.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class UDPManager;

class BattleLogic {
public:
    // Paused. `manager`: the battle network manager (UDPManager::Instance when none).
    explicit BattleLogic(UDPManager* manager = nullptr);
    ~BattleLogic();
    BattleLogic(const BattleLogic&) = delete;
    BattleLogic& operator=(const BattleLogic&) = delete;

    // Makes the loop; logic time and packet ids 0; engine time scale 1; paused.
    void init();
    // Runs: frame 1, teams and bullets emptied, start time taken.
    void startBattle();
    // Once per rendered frame: the loop, unless paused.
    void updateLogic();
    // Ends the run (gameEnd) and writes the counts of the faults that came
    // back during the battle (LogOnce::EndBattle).
    void stopBattle();
    void gameEnd();
    void pauseBattleLogic();

    // One logic frame for one frame record; called only by the loop.
    void frameLockLogic(const Packet::SingleFramePacket& packet);
    void recordLastPos();
    // Unless the battle has ended: the views move between the last two positions.
    void updateRenderPosition(RenderFraction interpolation);

    [[nodiscard]] bool FireWar() const noexcept { return m_bFireWar; }
    [[nodiscard]] bool IsBattlePause() const noexcept { return m_bIsBattlePause; }
    [[nodiscard]] LockStepLogic* lockStepLogic() const noexcept { return m_lockStepLogic.get(); }

    // The logic frame at which stopBattle ran.
    static inline std::int32_t s_uGameLogicFrame = 0;

private:
    bool m_bIsBattlePause = true;
    std::unique_ptr<LockStepLogic> m_lockStepLogic;
    bool m_bFireWar = false;
    UDPManager* m_udpManager;
};

} // namespace HotFix_Common

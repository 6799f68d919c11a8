#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// Turns rendered frames of any length into logic frames of 273/4096 s. Once per
// rendered frame it adds the frame time to an accumulator that starts two frame
// lengths below zero, sends the local player's operations once per frame
// length, runs the frame records that the battle network manager holds
// (catching up while 3 or more are queued), keeps the frame counter and the
// logic time, and hands the views the fraction of a frame since the last logic
// frame. Owned by BattleLogic; main thread only. A rendered frame on which
// nothing is due allocates nothing.

#include "battle/view/RenderFraction.h"

#include <memory>

namespace Packet {
class SingleFramePacket;
}

namespace HotFix_Common {

class BattleLogic;
class UDPManager;

class LockStepLogic {
public:
    // Frame records still queued from which the loop runs the queue down at once.
    static constexpr int kCatchUpQueued = 3;

    // Runs init. `manager`: the battle network manager (UDPManager::Instance when none).
    explicit LockStepLogic(UDPManager* manager = nullptr);
    ~LockStepLogic();
    LockStepLogic(const LockStepLogic&) = delete;
    LockStepLogic& operator=(const LockStepLogic&) = delete;

    void init();
    void setBattleLogic(BattleLogic* battleLogic) noexcept { m_battleLogic = battleLogic; }

    // One rendered frame, with the engine's frame time.
    void updateLogic();
    // One rendered frame of `frameTime` seconds.
    void updateLogic(float frameTime);

    [[nodiscard]] float NextGameTime() const noexcept { return m_fNextGameTime; }
    void NextGameTime(float time) noexcept { m_fNextGameTime = time; }
    [[nodiscard]] float AccumilatedTime() const noexcept { return m_fAccumilatedTime; }
    [[nodiscard]] float NextSendCommand() const noexcept { return m_fNextSendCommand; }
    [[nodiscard]] float FrameLen() const noexcept { return m_fFrameLen; }
    [[nodiscard]] RenderFraction Interpolation() const noexcept { return m_fInterpolation; }

    // Sends the close notification to the first registered load screen, without
    // marking the loading screen closed (the end-of-battle exchange repeats it).
    static void SendLoadScreenClose();

private:
    void closeLoading();
    void runLiveFrames();

    float m_fAccumilatedTime = 0.0F; // s of rendered time since the start
    float m_fNextGameTime = 0.0F;    // s: when the next logic frame is due
    float m_fNextSendCommand = 0.0F; // s: when the next sending is due
    float m_fFrameLen = 0.0F;        // s: GameData::g_fixFrameLen as a float
    BattleLogic* m_battleLogic = nullptr;
    RenderFraction m_fInterpolation = 0.0F;
    UDPManager* m_udpManager;
    // The frame record being run, kept from frame to frame so that a record
    // built here reuses the operation records of the one before.
    std::unique_ptr<Packet::SingleFramePacket> m_frame;
};

} // namespace HotFix_Common

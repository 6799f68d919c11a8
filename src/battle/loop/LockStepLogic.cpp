// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
#include "battle/loop/LockStepLogic.h"

#include "battle/core/GameData.h"
#include "battle/detail/BattleHost.h"
#include "battle/loop/BattleLogic.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/net/UDPManager.h"
#include "battle/view/UnitController.h"

#include "lockstep/Assert.h"
#include "services/config/NotificationConfig.h"

#include <string_view>

namespace HotFix_Common {

namespace {} // namespace

LockStepLogic::LockStepLogic(UDPManager* manager)
    : m_udpManager(manager ? manager : &UDPManager::Instance()), m_frame(std::make_unique<Packet::SingleFramePacket>())
{
    init();
}

LockStepLogic::~LockStepLogic() = default;

void LockStepLogic::init()
{
    m_fFrameLen = static_cast<float>(GameData::g_fixFrameLen);
    m_fNextGameTime = 0.0F;
    m_fAccumilatedTime = -2.0F * m_fFrameLen;
    m_fInterpolation = 0.0F;
    GameData::g_bCloseLoading = false;
}

void LockStepLogic::updateLogic() { updateLogic(detail::FrameTime()); }

void LockStepLogic::updateLogic(float frameTime)
{
    CLIENT_ASSERT(m_battleLogic, "LockStepLogic runs inside a BattleLogic");
    if (GameData::g_bPause)
        return; // no time accumulates, nothing is sent, the fraction stays
    m_fAccumilatedTime += frameTime;

    if (!GameData::g_bReplayMode && m_fAccumilatedTime > m_fNextSendCommand) {
        m_udpManager->AddCommand();
        m_udpManager->SendCommand();
        m_fNextSendCommand += m_fFrameLen;
    }

    if (m_fAccumilatedTime > m_fNextGameTime) {
        if (GameData::g_bBattleEnd.load()) {
            // The counters go on at the normal pace; nothing is simulated.
            if (!GameData::g_bReplayMode)
                m_udpManager->EndGame();
            m_fNextGameTime += m_fFrameLen;
            GameData::g_uGameLogicFrame += 1;
            GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        } else if (GameData::g_bReplayMode) {
            // At most one recorded frame per rendered frame.
            if (m_udpManager->PopFirstPacket(*m_frame)) {
                m_battleLogic->frameLockLogic(*m_frame);
                m_fNextGameTime += m_fFrameLen;
                GameData::g_uGameLogicFrame += 1;
                GameData::g_fixGameLogicTime = LockStep::Fix64(m_fNextGameTime);
            } else {
                GameData::g_bBattleEnd.store(true);
            }
            if (!GameData::g_bCloseLoading)
                closeLoading();
        } else {
            runLiveFrames();
            m_udpManager->OnUDPUpdate();
            const auto start = m_udpManager->gameInitPacket();
            const std::int32_t joinFrame = start ? start->currentframe() : 0;
            if (GameData::g_uGameLogicFrame >= joinFrame && !GameData::g_bCloseLoading) {
                closeLoading();
                const PlayerLocal* local = m_udpManager->Player();
                if (local && local->m_hero && local->m_hero->m_viewController)
                    if (const auto position = local->m_hero->m_viewController->ViewPosition())
                        GameData::g_v3CameraForceMoveTo = *position;
            }
        }
    }

    m_fInterpolation = (m_fAccumilatedTime + m_fFrameLen - m_fNextGameTime) / m_fFrameLen;
    m_battleLogic->updateRenderPosition(m_fInterpolation);
}

void LockStepLogic::runLiveFrames()
{
    // Without a frame record m_fNextGameTime stays: the loop waits and tries
    // again on the next rendered frame.
    Packet::SingleFramePacket& packet = *m_frame;
    bool popped = m_udpManager->PopFirstPacket(packet);
    while (popped) {
        m_battleLogic->frameLockLogic(packet);
        m_udpManager->HandledFrame(packet.frame());
        GameData::g_uGameLogicFrame += 1;
        GameData::g_fixGameLogicTime = GameData::g_fixGameLogicTime + GameData::g_fixFrameLen;
        if (m_udpManager->ListCachedCommandCount() < static_cast<std::size_t>(kCatchUpQueued)) {
            // The next frame is due at the first whole frame length not below
            // the accumulated time. The equality test stops a float that has
            // grown too large to move by one frame length.
            do {
                const float next = m_fNextGameTime + m_fFrameLen;
                if (next == m_fNextGameTime)
                    break;
                m_fNextGameTime = next;
            } while (m_fNextGameTime < m_fAccumilatedTime);
            return;
        }
        // 3 or more still queued: catch up at once, without a limit.
        popped = m_udpManager->PopFirstPacket(packet);
    }
}

void LockStepLogic::closeLoading()
{
    SendLoadScreenClose();
    GameData::g_bCloseLoading = true;
}

void LockStepLogic::SendLoadScreenClose() { detail::SendLoadScreenClose(); }

} // namespace HotFix_Common

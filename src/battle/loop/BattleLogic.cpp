#include "battle/loop/BattleLogic.h"

#include "battle/core/GameData.h"
#include "battle/detail/BattleHost.h"
#include "battle/detail/LogOnce.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/maps/MapObject.h"
#include "battle/net/UDPManager.h"

#include "lockstep/Assert.h"
#include "services/util/EngineTools.h"

#include <exception>
#include <string>
#include <string_view>

namespace HotFix_Common {

namespace {

// Runs one step of the logic frame. The frame record is already taken from the
// queue, so an error that left the frame would skip its count and put this
// client one frame behind its peers: whatever is thrown, standard or not, is
// logged and the frame goes on. A fault that comes back every frame is written
// once per battle; the battle's end writes how often it came back.
void logStepFault(std::string_view name, std::string_view what)
{
    const std::string fault = std::string(name) + ": " + std::string(what) + "; the rest of that step skipped";
    detail::LogOnce::Error("BattleLogic::frameLockLogic: " + fault,
                           "BattleLogic::frameLockLogic: frame " + std::to_string(GameData::g_uGameLogicFrame) + ": " +
                               fault);
}

template <class Step>
void runStep(std::string_view name, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        logStepFault(name, e.what());
    } catch (...) {
        logStepFault(name, "an exception of no standard type");
    }
}

} // namespace

BattleLogic::BattleLogic(UDPManager* manager) : m_udpManager(manager ? manager : &UDPManager::Instance()) {}

BattleLogic::~BattleLogic() = default;

void BattleLogic::init()
{
    m_lockStepLogic = std::make_unique<LockStepLogic>(m_udpManager);
    m_lockStepLogic->setBattleLogic(this);
    GameData::g_fixGameLogicTime = LockStep::Fix64::FromRaw(0);
    GameData::g_nCurrentRenderPacketId = 0;
    GameData::g_nCurrentLogicPacketId = 0;
    detail::SetTimeScale(1.0F);
    m_bIsBattlePause = true;
}

void BattleLogic::startBattle()
{
    CLIENT_ASSERT(m_lockStepLogic, "BattleLogic::init runs before startBattle");
    m_bFireWar = true;
    GameData::g_bPause = false;
    m_bIsBattlePause = false;
    m_lockStepLogic->init();
    GameData::g_troopManager->Clear();
    GameData::g_bulletFactory->Clear();
    GameData::g_uGameLogicFrame = 1;
    // The wall clock is read by the network side; the simulation reads none.
    GameData::g_lGameStartTime = m_udpManager->NowMs();
    m_udpManager->OnBattleStarted();
}

void BattleLogic::updateLogic()
{
    if (!m_bIsBattlePause)
        m_lockStepLogic->updateLogic();
}

void BattleLogic::stopBattle()
{
    m_bFireWar = false;
    s_uGameLogicFrame = GameData::g_uGameLogicFrame;
    gameEnd();
    detail::LogOnce::EndBattle();
}

void BattleLogic::gameEnd()
{
    if (m_bIsBattlePause)
        return;
    pauseBattleLogic();
    GameData::g_bReplayMode = false;
}

void BattleLogic::pauseBattleLogic()
{
    m_bIsBattlePause = true;
    EngineTools::Log(std::string(48, '-') + (m_bIsBattlePause ? "True" : "False"));
}

void BattleLogic::frameLockLogic(const Packet::SingleFramePacket& packet)
{
    recordLastPos();
    const MapObject* map = MapObject::Current();
    // Frames 1 to the start frame pass without simulation on a map that waits.
    if (map && map->IsGameStartNeedWait && GameData::g_uGameLogicFrame <= GameData::g_uGameStartFrame)
        return;
    // Each step is contained on its own, as the team manager contains the teams' update.
    runStep("bullets", [] { GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen); });
    runStep("teams", [&packet] { GameData::g_troopManager->updateLogic(GameData::g_fixFrameLen, &packet); });
    runStep("map rules", [] {
        if (GameData::g_map)
            GameData::g_map->OnLogic();
    });
}

void BattleLogic::recordLastPos() { GameData::g_troopManager->recordLastPos(); }

void BattleLogic::updateRenderPosition(RenderFraction interpolation)
{
    if (!GameData::g_bBattleEnd.load())
        GameData::g_troopManager->updateRenderPosition(interpolation);
}

} // namespace HotFix_Common

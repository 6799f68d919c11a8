/*
 * Answers the end-of-battle exchange from live state: the player id, the init packet and sending
 * go through the manager, the other answers through globals. Nothing is cached here, so two calls
 * can give different answers.
 */
#include "battle/net/UDPManagerEndHost.h"

#include "battle/core/GameData.h"
#include "battle/detail/BattleHost.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/net/UDPManager.h"

#include "services/update/InterpreterDomain.h"

namespace HotFix_Common {

bool UDPManagerEndHost::IsReplayMode() const { return GameData::g_bReplayMode; }

// A matched packet whose id is 0 still yields 0; nullopt means no packet is held, as after
// ClearMatchedGame.
std::optional<std::int32_t> UDPManagerEndHost::MatchedGameId() const
{
    const auto matched = UDPManager::g_gameMatchedPacket;
    if (!matched)
        return std::nullopt;
    return matched->gameid();
}

void UDPManagerEndHost::ClearMatchedGame() { UDPManager::g_gameMatchedPacket = nullptr; }

std::int32_t UDPManagerEndHost::LocalPlayerId() const { return m_manager.PlayerId(); }

std::int32_t UDPManagerEndHost::LogicFrame() const { return GameData::g_uGameLogicFrame; }

std::string UDPManagerEndHost::LocalPlayerData() const
{
    // The troop manager must exist by now; only the local player may be missing, which gives an
    // empty string.
    const Player* local = GameData::g_troopManager->LocalPlayer;
    return local ? local->GetData() : std::string();
}

Packet::RoomType UDPManagerEndHost::GameType() const
{
    const auto start = m_manager.gameInitPacket();
    // Until the manager holds an init packet, the type is TYPE_UNKNOWN.
    return start ? start->gametype() : Packet::TYPE_UNKNOWN;
}

bool UDPManagerEndHost::IsLoadingClosed() const { return GameData::g_bCloseLoading; }

void UDPManagerEndHost::CloseLoading() { detail::SendLoadScreenClose(); }

void UDPManagerEndHost::SendData(const google::protobuf::MessageLite& message, Packet::OpCode opCode)
{
    m_manager.SendData(message, opCode);
}

void UDPManagerEndHost::SetBattleEnd() { GameData::g_bBattleEnd.store(true); }

InterpreterDomain* UDPManagerEndHost::Domain() const { return InterpreterDomain::shared(); }

} // namespace HotFix_Common

/*
 * Copies protocol and battle state into plain fields with Refresh, then turns those fields into
 * text with Text, which reads neither the network manager nor the globals. Text is therefore only
 * as recent as the last Refresh.
 */
#include "tools/gizmos/BattleDebugMessage.h"

#include "NetPacket.pb.h"
#include "battle/core/GameData.h"
#include "battle/net/UDPManager.h"

#include <cstdio>

namespace HotFix_Common {

void BattleDebugMessage::Refresh(const UDPManager* net)
{
    // A null net and an absent start packet end the same way, as a current frame of -1.
    const std::shared_ptr<const Packet::GameInitPacket> start = net ? net->gameInitPacket() : nullptr;
    UdpCurrentFrame = start ? start->currentframe() : -1;
    GameLogicFrame = GameData::g_uGameLogicFrame;
    GameEnd = GameData::g_bBattleEnd.load();
    UdpStep = net ? net->EndStep() : 0;
    UdpShowResultWindow = net && net->ShowResult();
    UdpReconnectTime = net ? static_cast<float>(net->ReconnectTime()) : 0.0F;
    if (const std::shared_ptr<const Packet::GameResultPacket> result = net ? net->GameResult() : nullptr)
        UdpGameResult = result->ShortDebugString();
}

std::string BattleDebugMessage::Text() const
{
    // std::to_string would print six decimals; this gives two, so 1.5 reads "1.50".
    char reconnect[32];
    std::snprintf(reconnect, sizeof reconnect, "%.2f", static_cast<double>(UdpReconnectTime));
    return "UdpCurrentFrame: " + std::to_string(UdpCurrentFrame) +
        "\nGameLogicFrame: " + std::to_string(GameLogicFrame) + "\nGameEnd: " + (GameEnd ? "true" : "false") +
        "\nUdpStep: " + std::to_string(UdpStep) + "\nUdpGameResult: " + UdpGameResult +
        "\nUdpShowResultWindow: " + (UdpShowResultWindow ? "true" : "false") + "\nUdpReconnectTime: " + reconnect;
}

} // namespace HotFix_Common

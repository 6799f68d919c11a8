#pragma once
// One boss of a tower-defence round: the start data of the computer player
// that it becomes when its round starts.

#include "NetPacket.pb.h"

#include <cstdint>

namespace HotFix_Common {

class MapRespawnBoss {
public:
    explicit MapRespawnBoss(const Packet::TDBossPacket& packet);

    Packet::PlayerPacket m_playerPacket;
    // Kept with the round; the battle does not use them.
    std::int32_t m_nEnergyRecovery;
    std::int32_t m_nCardAddFreq;
};

} // namespace HotFix_Common

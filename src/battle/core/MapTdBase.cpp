#include "battle/core/MapTdBase.h"

#include "NetPacket.pb.h"

namespace HotFix_Common {

MapTdBase::MapTdBase(const Packet::TDBasePacket& packet) : position(packet.position())
{
    // Each round is due its own time after the one before it.
    LockStep::Fix64 previous = LockStep::Fix64::Zero;
    for (const Packet::TDRoundPacket& round : packet.rounds()) {
        m_listRespawn.emplace_back(round, previous);
        previous = m_listRespawn.back().time;
    }
}

} // namespace HotFix_Common

#include "battle/core/MapTdBase.h"

namespace HotFix_Common {

MapTdBase::MapTdBase(const Packet::TDBasePacket& packet) : position(packet.position())
{
    LockStep::Fix64 start = LockStep::Fix64::Zero;
    for (const Packet::TDRoundPacket& round : packet.rounds()) {
        start = start + LockStep::Fix64(round.time());
        m_listRespawn.emplace_back(round, start);
    }
}

} // namespace HotFix_Common

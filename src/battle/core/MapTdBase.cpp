/*
 * Chains a base's rounds into absolute due times and hands them out one by one through Respawn().
 */
#include "battle/core/MapTdBase.h"

#include "NetPacket.pb.h"

namespace HotFix_Common {

MapTdBase::MapTdBase(const Packet::TDBasePacket& packet) : position(packet.position())
{
    // Each round is due its own time after the one before it.
    LockStep::Fix64 previous = LockStep::Fix64::Zero;
    for (const Packet::TDRoundPacket& round : packet.rounds()) {
        // Round times 10, 20 and 5 become due times 10, 30 and 35.
        m_listRespawn.emplace_back(round, previous);
        previous = m_listRespawn.back().time;
    }
    // Without rounds the next time keeps its default value, and IsClear() is true from the start.
    if (!m_listRespawn.empty())
        m_fixNextTime = m_listRespawn.front().time;
    MaxStage = static_cast<std::int32_t>(m_listRespawn.size());
}

const MapRespawnList* MapTdBase::Respawn()
{
    const std::int32_t i = StageIndex++;
    const auto rounds = static_cast<std::int32_t>(m_listRespawn.size());
    if (i >= rounds)
        return nullptr;
    m_fixNextTime =
        StageIndex < rounds ? m_listRespawn[static_cast<std::size_t>(StageIndex)].time : LockStep::Fix64(99999);
    // The pointer refers into m_listRespawn and is valid only while that vector is left unchanged.
    return &m_listRespawn[static_cast<std::size_t>(i)];
}

} // namespace HotFix_Common

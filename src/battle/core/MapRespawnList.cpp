#include "battle/core/MapRespawnList.h"

#include "packet/PacketChecks.h"

namespace HotFix_Common {

MapRespawnList::MapRespawnList(const Packet::TDRoundPacket& packet, LockStep::Fix64 startTime)
    : m_fixStartTime(startTime)
{
    for (const Packet::RoundUnit& unit : Packet::roundUnits(packet))
        m_listUnits.push_back({unit.unitId, unit.level});
    for (const Packet::TDBossPacket& boss : packet.bosses())
        m_listBosses.emplace_back(boss);
}

} // namespace HotFix_Common

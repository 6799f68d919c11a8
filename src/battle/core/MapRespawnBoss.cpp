#include "battle/core/MapRespawnBoss.h"

#include <string>

namespace HotFix_Common {

MapRespawnBoss::MapRespawnBoss(const Packet::TDBossPacket& packet)
    : m_nEnergyRecovery(packet.energyrecovery()), m_nCardAddFreq(packet.cardaddfreq())
{
    Packet::PlayerPacket& p = m_playerPacket;
    p.set_playerid(packet.bossid());
    p.set_nickname("BOSS" + std::to_string(packet.bossid()));
    p.set_avatar("1");
    p.set_frame(1);
    p.set_race(packet.race());
    p.set_racelevel(packet.level());
    p.set_unit_effects(packet.uniteffects());
    p.set_aiopen(1);
    p.set_arenaladder(13);
    p.set_team(2);
    p.set_aitype(99);
    p.set_aitime(50);
    p.set_energy(packet.energyinit());
    for (const Packet::CardPacket& card : packet.cards()) {
        Packet::CardPacket* copy = p.add_cards();
        copy->set_cardid(card.cardid());
        copy->set_level(card.level());
    }
}

} // namespace HotFix_Common

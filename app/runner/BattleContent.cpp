/*
 * Loads the tables a battle needs and writes the seats of its start packet. The loader runs the
 * Init of three table singletons in turn and stops at the first that returns a fault, so an empty
 * result means that all three are loaded. The seat helpers write straight into the caller's
 * packet: a computer player is made by adding a seat and then marking the seat that was returned.
 */
#include "runner/BattleContent.h"
#include "NetPacket.pb.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/unit/UnitManager.h"

namespace BattleRunner {

std::optional<std::string> LoadTables()
{
    if (std::optional<std::string> error = HotFix_Common::CardManager::Instance().Init())
        return "card table \"Json/basic_cards.json\": " + *error;
    if (std::optional<std::string> error = HotFix_Common::UnitManager::Instance().Init())
        return "unit table \"Json/basic_cards_unit.json\": " + *error;
    // The placement rows keep their card's definition, so the AI tables come last.
    if (std::optional<std::string> error = HotFix_Common::AIManager::Instance().Init())
        return "computer-player tables: " + *error;
    return std::nullopt;
}

void MakeComputerPlayer(Packet::PlayerPacket& p)
{
    p.set_aiopen(1);
    p.set_aitype(1);
    p.set_aitime(150);
    p.set_aiholdmin(10);
    p.set_aiholdran(10);
    p.set_aienergyremain("0 1 2");
    p.set_aireload(1);
    p.set_airulerelation(1);
    p.set_aialtartime(20);
}

Packet::PlayerPacket& AddSeat(Packet::GameInitPacket& start, std::int32_t id, std::int32_t team, std::int32_t race,
                              const char* name, std::initializer_list<std::pair<std::int32_t, std::int32_t>> deck)
{
    Packet::PlayerPacket& p = *start.add_players();
    p.set_playerid(id);
    p.set_nickname(name);
    p.set_team(team);
    p.set_race(race);
    // Only a first value: a caller may set another base on the returned seat, as the red seat of
    // tower defence does (team 1, base 2).
    p.set_base(team);
    p.set_energy(5);
    p.set_racelevel(6);
    for (const auto& [card, level] : deck) {
        Packet::CardPacket& c = *p.add_cards();
        c.set_cardid(card);
        c.set_level(level);
    }
    return p;
}

} // namespace BattleRunner

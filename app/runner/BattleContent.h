#pragma once
// The shipped tables a headless battle is set up from, loaded through their
// table singletons. Main thread only.

#include "packet/Fwd.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace BattleRunner {

// Loads "Json/basic_cards.json", then "Json/basic_cards_unit.json" (unit rows
// link to their card rows), then the four computer-player tables
// ("Json/basic_ai_card.json", "Json/basic_ai.json", "Json/basic_ai_troop.json",
// "Json/basic_ai_relation.json"; placement rows link to card rows). The error
// names the table and the fault.
[[nodiscard]] std::optional<std::string> LoadTables();

// Marks the seat a computer player of the shipped tables: AI type 1, counter
// group 1, relation rule 1; 1.5 s between decisions, cards held 10 to 19
// frames, 1 energy kept back from 20 s on and 2 from 40 s on.
void MakeComputerPlayer(Packet::PlayerPacket& player);

// Adds a seat to the start packet: its player id, name, team (also its
// base), race, 5 energy, race level 6 and the deck's cards (card id, level).
Packet::PlayerPacket& AddSeat(Packet::GameInitPacket& start, std::int32_t id, std::int32_t team, std::int32_t race,
                              const char* name, std::initializer_list<std::pair<std::int32_t, std::int32_t>> deck);

} // namespace BattleRunner

#pragma once
// The adventure maps and the tutorial in the headless runner: their start
// packets (room type ROOM_ADVENTURE, the map id in the packet's map field),
// their map descriptor from the adventure table, and what runs between logic
// frames in place of a player at the screen: the guidance pages turn through
// the stand-in facade, the card pick of a catalog-5 map closes with no card
// picked, and in the tutorial the player's part of each lesson
// (walking to the marked points, the spell on the lone enemy, a soldier) is
// done when the step asks for it.

#include "NetPacket.pb.h"

#include <cstdint>
#include <optional>
#include <string>

namespace HotFix_Common {
class MapInfo;
} // namespace HotFix_Common

namespace BattleRunner {

// The tutorial's map id in a start packet (it has no adventure table row).
inline constexpr std::int32_t kTutorialMapId = 99;
// Rendered frames between two page turns of an adventure dialogue.
inline constexpr std::int32_t kPageTurnFrames = 20;

[[nodiscard]] bool IsAdventureRoom(const Packet::GameInitPacket& start);

// Loads "Json/basic_adventure.json" into the adventure table; the error names
// the table and the fault.
[[nodiscard]] std::optional<std::string> LoadAdventureTable();

// The start packet of adventure map `mapId` (a row of the adventure table) or
// of the tutorial: the local player 1001 and, where the map does not make its
// own enemy, the side-2 computer player 1002.
// The adventure table must be loaded; none (with `error`) for a map id
// without a row.
[[nodiscard]] std::optional<Packet::GameInitPacket> MakeAdventureStartPacket(std::int32_t mapId, std::uint32_t seed,
                                                                             std::string& error);
[[nodiscard]] Packet::GameInitPacket MakeTutorialStartPacket(std::uint32_t seed);

// The descriptor of an adventure start packet: its table row's catalog, the
// map id, the adventure flag and the map skin of the shipped adventure level.
// False (with `error`) for a map id without a row.
[[nodiscard]] bool FillAdventureInfo(const Packet::GameInitPacket& start, HotFix_Common::MapInfo& info,
                                     std::string& error);

// Called once per rendered frame before the logic update. True while the
// battle is held for a guidance page (no logic frame runs).
bool AdventureBetweenFrames(std::int64_t rendered);
// The tutorial closed its last page (its end; it sets no battle end).
[[nodiscard]] bool AdventureFinished();
// The adventure table and the guidance pages back to empty.
void ResetAdventure();
struct AdventureCleanup {
    ~AdventureCleanup() { ResetAdventure(); }
};

} // namespace BattleRunner

#pragma once
// The human script of `client battle --human-script FILE`: the local seat
// kept on a file of timed operations, as a person would play them.
//
// The file is text, one operation per line; blank lines and lines whose
// first non-blank character is '#' are skipped, and so is everything after
// a '#'. A line is a battle time in seconds (0 to 3600, never below the line
// before it) and an operation with its arguments, separated by blanks:
//
//   T move X Y         the joystick: X along the map's x and Y along its z,
//                      each from -1 to 1 in hundredths; it stays until the
//                      next move ("move 0 0" stops the hero)
//   T place CARD X Z   the first card with id CARD in the hand, placed at the
//                      map point (X, Z) in world units
//   T change           a hand change
//   T draw             a drawn card (with the deck spent)
//   T hold             a card of the hand is held, as a drag holds it: the
//                      operation records say so (the hero raises the card and
//                      does not attack, and a placement made while holding
//                      lands at once) until the next place line, a cancel or
//                      the hero's fall ends the hold
//   T cancel           the held card is put back unplaced
//   T surrender        the seat gives up
//
// An operation goes into the first operation record at or after its time
// (the battle makes none in its 3 s start wait: a move stays set, a card
// placement, change or draw stays pending until then);
// operations of one time go in file order, a placement, change or draw
// waiting for the record after the one that carries the same kind. What the
// battle refuses at that moment (a card not in the hand, too little energy,
// a point beyond the hero's reach) is reported on a line and the script goes on.

#include "lockstep/Fix64.h"
#include "runner/LocalSeat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BattleRunner {

struct ScriptLine {
    enum class Kind : std::uint8_t { Move, Place, Change, Draw, Hold, Cancel, Surrender };
    std::int32_t line = 0; // 1-based line number in the file
    LockStep::Fix64 time;
    Kind kind = Kind::Move;
    std::int32_t x = 0; // move: joystick hundredths
    std::int32_t y = 0;
    std::int32_t card = 0; // place
    LockStep::Fix64 placeX;
    LockStep::Fix64 placeZ;
};

// The lines of a script's text; none with `error` ("FILE:LINE: what is wrong").
[[nodiscard]] std::optional<std::vector<ScriptLine>> ParseHumanScript(const std::string& text, const std::string& file,
                                                                      std::string& error);
// The same for a file; the error also names a file that cannot be read.
[[nodiscard]] std::optional<std::vector<ScriptLine>> ReadHumanScript(const std::string& path, std::string& error);

// The first placement of a card that the card table lacks, as an error; the
// card table must be loaded.
[[nodiscard]] std::optional<std::string> CheckScriptCards(const std::vector<ScriptLine>& lines,
                                                          const std::string& file);

// The seat that plays `lines` (`file` names them in its report lines).
[[nodiscard]] std::unique_ptr<LocalSeat> MakeScriptSeat(std::vector<ScriptLine> lines, std::string file);

} // namespace BattleRunner

#pragma once
// The counter-deck preparation of a one-against-one battle against a
// computer player of a rule group: before the first card is drawn, each card
// of the human deck that the group's troop-change rules answer gets its
// answering card linked and moved to the same position of the computer deck;
// countered cards then lead both decks, and an opening card of AI catalog
// bit 128 leads the computer deck. The base map runs it in its set-up after
// the players exist. Main thread, before the battle's first frame.

namespace HotFix_Common {

class Player;
class PlayerAI;

namespace AICounterDeck {

// True when the preparation applies: a one-against-one room and a computer
// player of a group above 0.
[[nodiscard]] bool Applies(const PlayerAI& ai);
// Binds the human's placed-counter notification to the computer player and,
// when the group has troop-change rules, arranges and links both decks.
// Draws from the battle's stream at most once (the opening card).
void Prepare(PlayerAI& ai, Player& human);

} // namespace AICounterDeck

} // namespace HotFix_Common

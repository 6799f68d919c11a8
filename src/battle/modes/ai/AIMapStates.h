#pragma once
// The computer players' side of the map's per-frame pulls (MapAIStates): the
// current state of a computer player's state machine by kind, a state of a
// kind inserted in front of it or put in its place, and the forced treasure
// pick. Holds nothing: every call goes to the player's own state machine, and
// a player that is no computer player, or has no machine yet, is left alone.
// Main thread, inside the logic frame.

#include "battle/core/MapAIStates.h"

namespace HotFix_Common {

class AIMapStates : public MapAIStates {
public:
    // A state of a class no map lists (move-to, hold) reports as Other.
    [[nodiscard]] std::optional<Current> CurrentState(const Player& ai) const override;
    bool InsertFromBuilder(Player& ai, AIStateKind kind, bool canCancel) override;
    bool ReplaceFromNewBuilder(Player& ai, AIStateKind kind, bool canCancel) override;
    void ForceToPickTreasure(Player& ai, std::int32_t threshold, bool canCancel) override;
};

} // namespace HotFix_Common

#pragma once
// Who plays the local player of a headless battle. The local seat is a
// PlayerLocal like a person's at the screen, and is played the way a person
// plays it: through its own input (joystick, card placements, hand changes
// and draws, the surrender command), set between logic frames. The network
// manager turns that input into operation records, so the frame records
// carry the seat's operations and a recording replays them without the
// player that made them.
//
// Two players exist here: the runner's computer player (the default) and a
// human script (HumanScript.h). Neither reads the battle's random stream.
// Main thread only, between logic frames.

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

namespace HotFix_Common {
class PlayerLocal;
class UDPManager;
} // namespace HotFix_Common

namespace BattleRunner {

class LocalSeat {
public:
    virtual ~LocalSeat() = default;
    // Before a logic frame: the seat's input for the next operation record.
    // Lines about what the seat could not do go to `out`.
    virtual void BeforeFrame(HotFix_Common::PlayerLocal& me, HotFix_Common::UDPManager& net, std::ostream& out) = 0;
};

// The runner's computer player: it steers the hero to the nearest enemy
// unit and stops within its reach (a standing hero attacks), and every 1.5 s
// places a card of the hand it can pay for: a soldier or building between
// the hero and that enemy, a spell on the enemy when it is within placing
// reach; with the deck spent and fewer than two cards in the hand it draws.
// Its choices among equal cards come from its own stream, seeded by `seed`.
[[nodiscard]] std::unique_ptr<LocalSeat> MakeComputerSeat(std::uint32_t seed);

// The person at the window: the on-screen joystick steers the hero by itself
// (the scene hands its deflection to the player) and the hand's cards are
// placed by drag; the arrow and WASD keys steer the hero too while one is
// held (`held` tells which keys are down), and releasing the last one stops it.
[[nodiscard]] std::unique_ptr<LocalSeat> MakePersonSeat(std::function<bool(Engine::KeyCode)> held);

} // namespace BattleRunner

#pragma once
// The short seeded script that drives one seat of a headless battle until
// the computer player takes over: every few seconds a new move (toward the
// enemy hero, now and then astray or still), now and then a card of the
// hand it can pay for, placed in front of its hero (spells on the enemy
// hero), and a drawn card once its deck is spent. It reads the battle between logic frames and draws only from its
// own stream, never from the battle's.

#include "NetPacket.pb.h"
#include "lockstep/Fix64.h"

#include <cstdint>

namespace HotFix_Common {
class CardData;
class Player;
class PlayerLocal;
} // namespace HotFix_Common

namespace BattleRunner {

class SeatScript {
public:
    // What the seat does in one frame.
    struct Step {
        std::int32_t x = 0; // joystick x 100, each in [-100, 100]
        std::int32_t y = 0;
        const HotFix_Common::CardData* card = nullptr; // placed this frame, or none
        LockStep::Fix64 placeX;
        LockStep::Fix64 placeZ;
        bool draw = false; // a new card for a hand whose deck is spent
    };

    SeatScript(std::uint64_t seed, std::int32_t seat) noexcept;

    // The step of `me` against `enemy` for the coming frame.
    [[nodiscard]] Step Next(const HotFix_Common::Player& me, const HotFix_Common::Player* enemy);
    // The step as the frame record's operation of `me`.
    [[nodiscard]] Packet::GameOpToClient AsOperation(const HotFix_Common::Player& me, const Step& step);
    // The step through the local player's own input: joystick and place command.
    static void Apply(HotFix_Common::PlayerLocal& me, const Step& step);

private:
    std::uint32_t draw() noexcept;
    std::int32_t below(std::int32_t n) noexcept;

    std::uint64_t m_state;
    std::int32_t m_moveX = 0;
    std::int32_t m_moveY = 0;
    std::int32_t m_framesToTurn = 0;
    std::int32_t m_packetId = 0;
};

} // namespace BattleRunner

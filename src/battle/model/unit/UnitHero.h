#pragma once
// A player's hero, in its least form: a soldier of kind Hero that the frame's
// operation steers, whose hurt windows move on every frame, and which does not
// attack while its player holds or has just thrown a card. The hero rules
// replace it.

#include "battle/model/unit/UnitSoldier.h"

#include "packet/Fwd.h"

namespace HotFix_Common {

class UnitHero : public UnitSoldier {
public:
    UnitHero() { m_type = CardType::Hero; }
    UnitHero(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
             std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel)
        : UnitSoldier(ucp, player, std::move(row), std::move(effect), std::move(cardLevel))
    {
        m_type = CardType::Hero;
    }

    // Steers the hero by the frame's operation: nothing for none or for a
    // computer player's hero; the local hero records the operation's packet
    // id (and counts a moving record past the start packet's frame); a
    // non-zero (x, y) faces the hero along it (each component / 100 in single
    // precision) and sets it moving at its move speed, a zero one stops it.
    void SetLogicLastDirection(const Packet::GameOpToClient* op);
    // Moves the two hurt windows on by one frame.
    void RecordHurt();
    // False while the player holds a card or its hand lock runs.
    [[nodiscard]] bool CanAttack() const;
};

} // namespace HotFix_Common

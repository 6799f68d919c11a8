#pragma once
// A player's status panel as the model sees it: told when a card is drawn and
// when one is placed. The panel sets Player::playerStatusView to itself and
// clears it before it goes away.

namespace HotFix_Common {

class CardData;
class Player;

class BattlePlayerStatusViewBase {
public:
    virtual ~BattlePlayerStatusViewBase() = default;
    // Binds the panel to the player it shows.
    virtual void SetPlayer(Player* player) = 0;
    virtual void Init() = 0;
    virtual void ShowDrawCard(const CardData& /*cardData*/) {}
    virtual void ShowCardPlace(const CardData& /*card*/) {}
};

} // namespace HotFix_Common

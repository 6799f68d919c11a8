#pragma once
// The local player's status panel as the model sees it: beside what every
// panel is told, the hand shown again, the selected card, the place zone of a
// dragged card, the hero's respawn and death and a card entering a hand
// position. PlayerLocal forwards these when its panel is one.

#include "battle/view/BattlePlayerStatusViewBase.h"

#include <cstdint>

namespace HotFix_Common {

class BattleCardUI;

class BattlePlayerStatusViewLocal : public BattlePlayerStatusViewBase {
public:
    virtual void ShowCardList() {}
    virtual void SetSelectedCard(BattleCardUI* /*card*/) {}
    [[nodiscard]] virtual bool PlaceZoneVisible() const { return false; }
    virtual void ShowPlaceZone(std::int32_t /*cardType*/) {}
    virtual void HidePlaceZone() {}
    virtual void ChangePlaceZone(bool /*inRange*/) {}
    virtual void HeroRespawn() {}
    virtual void ShowCardMove(std::int32_t /*index*/, const CardData& /*cardData*/) {}
    virtual void OnHeroDie() {}
};

} // namespace HotFix_Common

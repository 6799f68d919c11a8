#pragma once
// A player's hand: the normal-card slots, a magic list and every hand card
// in the order it came in. On maps that empty a placed card's slot
// (SetCardNull) the normal list is a fixed row of GameData::g_nMaxCards slots,
// none meaning empty; otherwise it closes the gap. Every operation reads the
// current map's mode when it runs (no map: the gap closes). The hand owns
// nothing: the cards belong to the player.

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class CardData;
class Player;

class CardsInHand {
public:
    explicit CardsInHand(Player& player);

    // Takes a card in: the first empty slot, or appended while fewer than
    // g_nMaxCards cards are held; false when full. Then the card's unit is
    // made ahead, its in-list time stamped and the player told.
    bool AddToNormal(const std::shared_ptr<CardData>& cardData);
    // Removes the card from the magic list, the normal hand and the all-card list.
    void Remove(const CardData& cardData);
    void Clear();
    // Empties the normal hand and removes those cards from the all-card list.
    void ClearNormalCards();
    [[nodiscard]] std::int32_t GetNormalCardCount() const;
    // The card is among the hand's cards.
    [[nodiscard]] bool Contains(const CardData& cardData) const;

    std::vector<std::shared_ptr<CardData>> m_listNormalCard;
    std::vector<std::shared_ptr<CardData>> m_listMagicCard;
    std::vector<std::shared_ptr<CardData>> m_listAllCard;

private:
    Player& m_player;
};

} // namespace HotFix_Common

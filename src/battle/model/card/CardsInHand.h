#pragma once
// A player's hand: the normal-card slots, a magic list and every hand card
// in the order it came in. On maps that empty a placed card's slot
// (SetCardNull) the normal list is a fixed row of GameData::g_nMaxCards slots,
// none meaning empty; otherwise it closes the gap. Every operation reads the
// current map's mode when it runs (no map: the gap closes). The hand owns
// nothing: the cards belong to the player.

#include "battle/detail/BlockPool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class CardData;
class Player;

class CardsInHand {
public:
    explicit CardsInHand(Player& player);

    // Takes a card in: the first empty slot, or appended while fewer than
    // g_nMaxCards cards are held; false when full. Then the card's unit is
    // made ahead, its in-list time stamped and the player told.
    bool AddToNormal(const std::shared_ptr<CardData>& cardData);
    // Puts `cardData` at slot `pos` (its unit made ahead, its in-list time
    // stamped) and returns the card that was there, whose in-list time becomes
    // 0 and whose place in the all-card list the new card takes; none for a
    // position outside the normal list.
    std::shared_ptr<CardData> ChangeCardInNormal(std::int32_t pos, const std::shared_ptr<CardData>& cardData);
    // Empties the card's slot (fixed slots) or closes its gap, then removes it
    // from the all-card list.
    void RemoveFromNormal(const CardData& cardData);
    // RemoveFromNormal for the card at index `n`; nothing outside the list.
    void RemoveAtFromNormal(std::int32_t n);
    // Removes the card from the magic list, the normal hand and the all-card list.
    void Remove(const CardData& cardData);
    // Appends to the magic and all-card lists, makes the unit ahead, stamps the time.
    void AddToMagic(const std::shared_ptr<CardData>& cardData);
    // Clears the first relation link (all-card order) that points at `unit`;
    // false when no card holds one.
    bool RemoveRelationCardData(const BattleUnitObject& unit);
    void Clear();
    // Empties the normal hand and removes those cards from the all-card list.
    void ClearNormalCards();
    [[nodiscard]] std::int32_t GetNormalCardCount() const;
    // The card is among the hand's cards.
    [[nodiscard]] bool Contains(const CardData& cardData) const;

    std::vector<std::shared_ptr<CardData>> m_listNormalCard;
    // Magic cards come in all battle long: these two lists take recycled
    // blocks, so that a hand holding more of them than ever before takes no
    // heap memory.
    detail::PoolList<std::shared_ptr<CardData>> m_listMagicCard;
    detail::PoolList<std::shared_ptr<CardData>> m_listAllCard;

private:
    Player& m_player;
};

} // namespace HotFix_Common

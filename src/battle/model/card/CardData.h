#pragma once
// One card instance of a player: a card row at a level, its slot number, the
// unit made ahead for it while it waits in deck or hand, and the computer
// player's bookkeeping about it. Owned by its player (deck, hand, placement
// queue); shared between those lists.

#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class AIAgainstCard;
class AICardRelationData;
class BattleUnitObject;
class CardBase;
class CardLevel;
class CardLevelEffect;
class Player;
struct AICardRelation_Card;

class CardData {
public:
    // `cardBase` must be given (throws std::invalid_argument otherwise).
    CardData(std::int32_t slotId, std::shared_ptr<const CardBase> cardBase, std::int32_t level,
             std::int32_t againstCardId);
    ~CardData();
    CardData(const CardData&) = delete;
    CardData& operator=(const CardData&) = delete;

    // The effect of the card's level, or none.
    [[nodiscard]] std::shared_ptr<const CardLevelEffect> getLevelEffect() const;
    // Makes the card's unit ahead, once: outside the battle at (1000, 0,
    // 1000), with a cached view; added to no player list. A missing unit row
    // throws (UnitFactory::make).
    void PreCreateUnit(Player& player);

    std::int32_t m_nSlotId;
    LockStep::Fix64 m_fInListTime; // logic time it entered its list
    std::shared_ptr<const CardBase> m_cardBase;
    std::shared_ptr<BattleUnitObject> battleUnitObject; // made ahead, or none
    std::int32_t m_level;
    std::shared_ptr<const CardLevel> m_cardLevel;
    bool m_placed = false; // the hand view is placing it
    std::int32_t m_againstCardId;
    LockStep::Fix64 m_fixAttackDistance; // the unit row's plus every level effect 17
    std::shared_ptr<AIAgainstCard> m_againstCardDataInPlayer;
    std::shared_ptr<AIAgainstCard> m_againstCardDataInAI;
    std::vector<AICardRelation_Card> m_cardRelationList;
    bool m_bCanMove = true; // may be moved within the deck
    std::shared_ptr<AICardRelationData> m_cardRelationData;
};

} // namespace HotFix_Common

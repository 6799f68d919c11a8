/*
 * Exercises a player's hand of cards: adding, swapping, removing and clearing them, and the unit
 * each card makes ahead of time. Two tests run the same steps in both removal modes, where a
 * removed normal card either closes the gap or leaves a null slot. The mode is set on the map
 * before the Player is built, because the hand takes its starting shape from it. The normal, magic
 * and every-card lists must agree after each change, so most checks read the every-card list
 * beside the one just changed.
 */
#include "ModelTestSupport.h"

#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/card/CardsInHand.h"

namespace BattleTest {
namespace {

class CardsInHandTest : public ModelTest {
protected:
    // Raises the counter before use, so the cards of one test get different first arguments (1, 2,
    // 3 and so on) even when they share a table row. The counter is not reset between the two
    // modes of a loop.
    std::shared_ptr<CardData> Card(std::int32_t id)
    {
        return std::make_shared<CardData>(++slot, CardManager::Instance().getCardById(id), 1, 0);
    }
    std::int32_t slot = 0;
};

// The hand's every-card list, in order.
std::vector<std::shared_ptr<CardData>> AllCards(const CardsInHand& hand)
{
    return {hand.m_listAllCard.begin(), hand.m_listAllCard.end()};
}

TEST_F(CardsInHandTest, ClosingTheGapAndFixedSlots)
{
    for (const auto mode : {PlayerCardRemoveType::DeleteFromList, PlayerCardRemoveType::SetCardNull}) {
        SCOPED_TRACE(static_cast<int>(mode));
        map->playerCardRemoveType = mode;
        Player player(1, 0);
        CardsInHand& hand = player.m_cardsInHands;
        const bool slots = mode == PlayerCardRemoveType::SetCardNull;
        // With fixed slots the list holds four entries from the start, all null, so its size says
        // nothing about how many cards are held. GetNormalCardCount skips the nulls and gives 0.
        EXPECT_EQ(hand.m_listNormalCard.size(), slots ? 4u : 0u);
        EXPECT_EQ(hand.GetNormalCardCount(), 0);
        const auto a = Card(101);
        const auto b = Card(102);
        const auto c = Card(103);
        // The clock must be set before the cards are added, because AddToNormal stamps the card
        // with the current logic time.
        GameData::g_fixGameLogicTime = LockStep::Fix64(3);
        for (const auto& card : {a, b, c})
            EXPECT_TRUE(hand.AddToNormal(card));
        EXPECT_EQ(a->m_fInListTime, LockStep::Fix64(3));
        EXPECT_NE(a->battleUnitObject, nullptr); // made ahead
        hand.Remove(*b);
        EXPECT_EQ(hand.GetNormalCardCount(), 2);
        EXPECT_EQ(AllCards(hand), (std::vector<std::shared_ptr<CardData>>{a, c}));
        const auto d = Card(104);
        EXPECT_TRUE(hand.AddToNormal(d));
        // Removing b left a null at index 1 in slot mode, and the new card takes that first free
        // slot, ahead of c. In list mode c has already moved up to index 1, so d goes to the end.
        const std::vector<std::shared_ptr<CardData>> expected = slots
            ? std::vector<std::shared_ptr<CardData>>{a, d, c, nullptr}
            : std::vector<std::shared_ptr<CardData>>{a, c, d};
        EXPECT_EQ(hand.m_listNormalCard, expected);
        EXPECT_TRUE(hand.AddToNormal(Card(201)));
        EXPECT_FALSE(hand.AddToNormal(Card(301))); // a fifth card is refused
        // Puts b straight into both lists without AddToMagic, so ClearNormalCards has a magic card
        // to leave alone.
        hand.m_listMagicCard.push_back(b);
        hand.m_listAllCard.push_back(b);
        hand.ClearNormalCards();
        EXPECT_EQ(hand.GetNormalCardCount(), 0);
        EXPECT_EQ(AllCards(hand), (std::vector<std::shared_ptr<CardData>>{b})); // magic cards stay
        hand.Clear();
        EXPECT_TRUE(hand.m_listAllCard.empty());
        EXPECT_EQ(hand.m_listNormalCard.size(), slots ? 4u : 0u);
    }
}

TEST_F(CardsInHandTest, CardInstances)
{
    // Attack distance: the unit row's reach plus every level effect 17.
    const auto hero = std::make_shared<CardData>(1, CardManager::Instance().getCardById(3001), 2, 0);
    EXPECT_EQ(hero->m_fixAttackDistance, LockStep::Fix64(4));
    ASSERT_NE(hero->m_cardLevel, nullptr);
    EXPECT_EQ(hero->m_cardLevel->m_level, 2);
    // A card without a table row is refused at construction, so later code need not expect one.
    EXPECT_THROW(CardData(1, nullptr, 1, 0), std::invalid_argument);
    Player player(1, 0);
    hero->PreCreateUnit(player);
    const auto unit = hero->battleUnitObject;
    ASSERT_NE(unit, nullptr);
    // A unit made ahead waits at (1000, 0, 1000) and is not entered in the player's unit list.
    EXPECT_EQ(unit->m_fixv3LogicPosition,
              (LockStep::FixVector3{LockStep::Fix64(1000), LockStep::Fix64::Zero, LockStep::Fix64(1000)}));
    EXPECT_TRUE(player.m_listUnits.empty());
    hero->PreCreateUnit(player);
    EXPECT_EQ(hero->battleUnitObject, unit); // made once
}

TEST_F(CardsInHandTest, ChangeRemoveAtMagicAndRelationsInBothModes)
{
    using Cards = std::vector<std::shared_ptr<CardData>>;
    for (const auto mode : {PlayerCardRemoveType::DeleteFromList, PlayerCardRemoveType::SetCardNull}) {
        SCOPED_TRACE(static_cast<int>(mode));
        map->playerCardRemoveType = mode;
        const bool slots = mode == PlayerCardRemoveType::SetCardNull;
        Player player(1, 0);
        CardsInHand& hand = player.m_cardsInHands;
        const auto a = Card(101);
        const auto b = Card(102);
        const auto c = Card(103);
        GameData::g_fixGameLogicTime = LockStep::Fix64(2);
        for (const auto& card : {a, b, c})
            ASSERT_TRUE(hand.AddToNormal(card));
        const auto m = Card(104);
        hand.AddToMagic(m);
        EXPECT_NE(m->battleUnitObject, nullptr);
        EXPECT_EQ(AllCards(hand), (Cards{a, b, c, m}));
        EXPECT_EQ(hand.GetNormalCardCount(), 3); // magic cards are not normal cards

        // Changing slot 0: the new card takes the old one's place everywhere.
        GameData::g_fixGameLogicTime = LockStep::Fix64(5);
        const auto n = Card(201);
        // The swap hands back the displaced card with its list time set to zero, and stamps the
        // new one with the current time, 5.
        EXPECT_EQ(hand.ChangeCardInNormal(0, n), a);
        EXPECT_EQ(a->m_fInListTime, LockStep::Fix64::Zero);
        EXPECT_EQ(n->m_fInListTime, LockStep::Fix64(5));
        EXPECT_NE(n->battleUnitObject, nullptr);
        EXPECT_EQ(AllCards(hand), (Cards{n, b, c, m}));
        EXPECT_EQ(hand.ChangeCardInNormal(-1, Card(301)), nullptr);
        // The list's size is the first index past its end: 4 with fixed slots, 3 without. A
        // refused swap returns null and leaves the lists as they were.
        EXPECT_EQ(hand.ChangeCardInNormal(static_cast<std::int32_t>(hand.m_listNormalCard.size()), Card(301)), nullptr);
        EXPECT_EQ(AllCards(hand), (Cards{n, b, c, m}));

        // Removal by index, and an index outside the list changing nothing.
        hand.RemoveAtFromNormal(1);
        hand.RemoveAtFromNormal(9);
        hand.RemoveAtFromNormal(-1);
        EXPECT_EQ(hand.m_listNormalCard, slots ? (Cards{n, nullptr, c, nullptr}) : (Cards{n, c}));
        EXPECT_EQ(AllCards(hand), (Cards{n, c, m}));
        hand.RemoveFromNormal(*c);
        EXPECT_EQ(hand.m_listNormalCard, slots ? (Cards{n, nullptr, nullptr, nullptr}) : (Cards{n}));
        EXPECT_EQ(hand.GetNormalCardCount(), 1);

        // The first card linked to the unit loses its link; a second call finds none.
        BattleUnitObject& unit = *n->battleUnitObject;
        // Both cards are linked to the same unit, m first. Yet n loses its link first, because the
        // search follows the order of the hand and not the order of linking.
        m->m_cardRelationData = std::make_shared<AICardRelationData>(m, &unit, n, 1, 0);
        n->m_cardRelationData = std::make_shared<AICardRelationData>(n, &unit, m, 1, 0);
        EXPECT_TRUE(hand.RemoveRelationCardData(unit));
        EXPECT_EQ(n->m_cardRelationData, nullptr);
        EXPECT_NE(m->m_cardRelationData, nullptr);
        EXPECT_TRUE(hand.RemoveRelationCardData(unit));
        EXPECT_FALSE(hand.RemoveRelationCardData(unit));
        // Remove also finds a magic card, and takes it out of the magic list and the every-card
        // list together.
        hand.Remove(*m);
        EXPECT_TRUE(hand.m_listMagicCard.empty());
        EXPECT_EQ(AllCards(hand), (Cards{n}));
    }
}

} // namespace
} // namespace BattleTest

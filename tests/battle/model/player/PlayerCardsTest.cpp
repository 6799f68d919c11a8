// The card flow of Player: commands, the frame's operation, the hold and
// landing of placements, arsenal towers, the deck and the hand.

#include "ModelTestSupport.h"

#include "battle/model/card/CardDataIndex.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitHero.h"

#include <span>

namespace BattleTest {
namespace {

using LockStep::Fix64;
using LockStep::SRandom;

// Checks how cards move between a player's deck, hand, placement queue and unit list, driving the
// model frame by frame and reading its public fields. Operations are passed to Step as that
// frame's record, so a test chooses the frame in which a card is played or the hand is changed and
// counts the effects from there. Permits, draws and deck helpers are called on the player directly
// instead. The map, the troop manager and the random generator are shared state, so tests that
// loop over cases reset or reseed what the cases depend on, and the order of the cases can matter.
class PlayerCardsTest : public ModelTest {
protected:
    // A remote player of team 1 whose hand has filled from `deck` (one card a frame).
    Player& WithHand(const std::vector<std::int32_t>& deck, std::int32_t energy = 10)
    {
        Player& p = Make(Entry(1003, 1, 1, deck, energy));
        // Four frames bring at most four cards into the hand: with {101, 102, 103, 104, 201} the
        // 201 stays in the deck, and with an empty deck the hand stays empty. No energy comes back
        // during the frames run here, which lets the tests compare exact energy values.
        for (int i = 0; i < 4; ++i)
            Step();
        return p;
    }
    // Step takes the address of the vector, so callers keep the result in a named variable rather
    // than passing it on directly.
    std::vector<Packet::GameOpToClient> Ops(Packet::GameOpToClient op) { return {op}; }
    static std::vector<std::int32_t> Ids(std::span<const std::shared_ptr<CardData>> cards)
    {
        std::vector<std::int32_t> ids;
        // A hand with fixed slots can hold null entries. They come out as 0 and keep their
        // position, so a gap in the hand stays visible in the comparison.
        for (const auto& c : cards)
            ids.push_back(c ? c->m_cardBase->m_nCardId : 0);
        return ids;
    }
};

// The two operations go in at steps 0 and 1 and must land at steps 6 and 7. The second therefore
// keeps its own distance of six frames and does not wait another six after the first has landed.
TEST_F(PlayerCardsTest, APlacementLandsSixFramesAfterItsOperationAndTheNextOneFrameLater)
{
    Player& p = WithHand({101, 102, 103, 104});
    const auto first = p.m_cardsInHands.m_listNormalCard[0];
    const auto second = p.m_cardsInHands.m_listNormalCard[1];
    const std::size_t before = p.m_listUnits.size();
    std::vector<int> landed;
    for (int step = 0; step < 10; ++step) {
        std::vector<Packet::GameOpToClient> ops;
        if (step == 0)
            ops.push_back(PlaceOp(1003, *first, Fix64(1), Fix64(2)));
        if (step == 1)
            ops.push_back(PlaceOp(1003, *second, Fix64(2), Fix64(2)));
        // The unit count is taken just before the frame and compared just after it, so a landing
        // is credited to the exact step that caused it.
        const std::size_t units = p.m_listUnits.size();
        Step(&ops);
        if (p.m_listUnits.size() > units)
            landed.push_back(step);
        if (step == 6) {
            // Entered with an entry delay of 4 frames, one of them gone already.
            EXPECT_EQ(first->battleUnitObject->m_nDelayInBattle, 3);
            EXPECT_FALSE(first->battleUnitObject->IsInBattle());
        }
        // The hold begins in the frame of the operation itself and lasts until the first landing.
        // Step 6 is left out because the second card is still queued then.
        if (step < 6) {
            EXPECT_TRUE(p.m_bHandleCard) << step;
        }
    }
    EXPECT_EQ(landed, (std::vector<int>{6, 7}));
    EXPECT_EQ(p.m_listUnits.size(), before + 2);
    EXPECT_EQ(p.m_listPlacedCards, (std::vector<std::int32_t>{101, 102}));
    // Card 101 costs 3 and card 102 costs 1, which leaves 6 of the 10.
    EXPECT_EQ(p.Energy(), 10 - 3 - 1);
    EXPECT_FALSE(p.m_bHandleCard);
    EXPECT_EQ(map->placed, (std::vector<std::int32_t>{101, 102}));
    // The card's unit made ahead is the one placed, at the placement point.
    EXPECT_EQ(p.m_listUnits[before], first->battleUnitObject);
    EXPECT_EQ(first->battleUnitObject->m_fixv3LogicPosition, (LockStep::FixVector3{Fix64(1), Fix64::Zero, Fix64(2)}));
    // The delay reads 3 after step 6 and drops by one a frame, so it reaches 0 at step 9, the last
    // step of the loop.
    EXPECT_EQ(first->battleUnitObject->m_nDelayInBattle, 0);
    // The frame after its delay ran out, it enters the battle.
    EXPECT_FALSE(first->battleUnitObject->IsInBattle());
    Step();
    EXPECT_TRUE(first->battleUnitObject->IsInBattle());
}

// The card is looked up in the hand again when its hold ends, not only when the operation arrives.
// Here it is gone by then, so the landing must add no unit, spend no energy and still release the
// hold and empty the queue.
TEST_F(PlayerCardsTest, ACardThatLeftTheHandDuringItsHoldPlacesNothingAndEndsTheHold)
{
    // The hand change and the refill after it depend on random draws. The fixed seed decides
    // whether the card is back in the hand by step 6, and the assertion in the loop stops the test
    // if a change in the draws breaks that precondition.
    SRandom::seed(99u);
    Player& p = WithHand({101, 102, 103, 104, 201});
    const auto card = p.m_cardsInHands.m_listNormalCard[0];
    const std::size_t units = p.m_listUnits.size();
    for (int step = 0; step < 7; ++step) {
        std::vector<Packet::GameOpToClient> ops;
        if (step == 0)
            ops.push_back(PlaceOp(1003, *card, Fix64(1), Fix64(1)));
        if (step == 5)
            ops.push_back(ChangeOp(1003, 1)); // the hand goes back into the deck
        if (step == 6) {
            ASSERT_FALSE(p.m_cardsInHands.Contains(*card)) << "the seed must leave the card in the deck";
        }
        Step(&ops);
    }
    EXPECT_EQ(p.m_listUnits.size(), units);
    EXPECT_TRUE(p.m_listPlacedCards.empty());
    EXPECT_EQ(p.Energy(), 10);
    EXPECT_FALSE(p.m_bHandleCard);
    EXPECT_EQ(p.m_nHandleCardLockedFrame, 6); // 7 at the landing, less that frame's own step
    EXPECT_TRUE(p.m_queuePlaceCard.empty());
}

// Each case spoils one condition of an otherwise valid placement of card 101, then runs past the
// landing frame. A refusal must leave hand, energy and the list of placed cards as they were and
// must also end the hold.
TEST_F(PlayerCardsTest, RefusedPlacementsKeepTheCardAndSpendNothing)
{
    struct Case {
        const char* name;
        std::function<void(Player&)> prepare;
        Fix64 x;
    };
    const std::vector<Case> cases = {
        {"map refuses", [&](Player&) { map->refused = {101}; }, Fix64(1)},
        {"off the map",
         [&](Player&) {
             GameData::g_v2MapSize = {Fix64(20), Fix64(20)};
         },
         Fix64(11)},
        {"beyond every safe coordinate", [&](Player&) {}, Fix64(40000)},
        {"not enough energy", [&](Player& p) { p.Energy(2); }, Fix64(1)},
    };
    // All cases use player 1003 and the same map object, so the old player, the refused ids and
    // the map size are reset first. Without that, the small map of the second case would also
    // refuse the later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::g_troopManager->Clear();
        map->refused.clear();
        GameData::g_v2MapSize = {};
        Player& p = WithHand({101, 102});
        c.prepare(p);
        // Read after the case is prepared, since the last case lowers the energy to 2, one short
        // of the 3 that card 101 costs.
        const std::int32_t energy = p.Energy();
        const auto card = p.m_cardsInHands.m_listNormalCard[0];
        // Set by hand so that the check at the end can see a refusal clear it again. A flag that
        // started out false would prove nothing.
        card->m_placed = true;
        const auto op = Ops(PlaceOp(1003, *card, c.x, Fix64(1)));
        Step(&op);
        for (int i = 0; i < 6; ++i)
            Step();
        // Without a record no entry lands: frames with empty records land them.
        for (int i = 0; i < 6; ++i)
            StepEmpty();
        EXPECT_TRUE(p.m_cardsInHands.Contains(*card));
        EXPECT_EQ(p.Energy(), energy);
        EXPECT_TRUE(p.m_listPlacedCards.empty());
        EXPECT_FALSE(p.m_bHandleCard);
        // The flag is not checked for the energy case; the other three refusals must have reset
        // it.
        if (std::string(c.name) != "not enough energy") {
            EXPECT_FALSE(card->m_placed);
        }
    }
}

// The operation names a player and a slot but no card id. The slot alone must not be enough to
// queue a placement or start a hold.
TEST_F(PlayerCardsTest, AnOperationWithoutCardIdQueuesNothing)
{
    Player& p = WithHand({101});
    Packet::GameOpToClient op;
    op.set_playerid(1003);
    op.set_slotid(1);
    const auto ops = Ops(op);
    Step(&ops);
    EXPECT_TRUE(p.m_queuePlaceCard.empty());
    EXPECT_FALSE(p.m_bHandleCard);
}

// The permit needs a card, enough energy, a living hero and a point on the map no farther than 10
// from that hero. After the table, the conditions are broken one at a time, with energy put back
// to 10 so that only the dead hero can explain the refusal.
TEST_F(PlayerCardsTest, PlacePermitAtTheHeroDistanceBoundary)
{
    Player& p = WithHand({101});
    const CardData* card = p.m_cardsInHands.m_listNormalCard[0].get();
    // Hero at (-5, 0): 10 passes; one raw step more still computes as exactly
    // 10 under the square root and passes; two raw steps fail.
    struct Case {
        const char* name;
        Fix64 x, y;
        bool permit;
    };
    // There are 4096 raw steps to a unit, so distance 10 is 40960 steps. With truncated products,
    // 40961 squared comes to 409620 steps, whose root rounds down to 40960 and passes; 40962 gives
    // 40961 and fails. In the fourth case the offsets are 1 - (-5) = 6 and 8, and the root of 36 +
    // 64 is 10.
    const std::vector<Case> cases = {
        {"exactly 10", Fix64(5), Fix64::Zero, true},
        {"10 plus one raw step", Fix64::FromRaw(5 * 4096 + 1), Fix64::Zero, true},
        {"10 plus two raw steps", Fix64::FromRaw(5 * 4096 + 2), Fix64::Zero, false},
        {"6, 8 from the hero", Fix64(1), Fix64(8), true},
        {"off the map", Fix64(40000), Fix64::Zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.CheckPlacePermit(card, c.x, c.y), c.permit);
    }
    EXPECT_FALSE(p.CheckPlacePermit(nullptr, Fix64::Zero, Fix64::Zero));
    p.Energy(2);
    EXPECT_FALSE(p.CheckPlacePermit(card, Fix64(0), Fix64(0)));
    p.m_hero->killSelf();
    p.Energy(10);
    EXPECT_FALSE(p.CheckPlacePermit(card, Fix64(0), Fix64(0)));
    // On this catalog the permit ignores the other conditions: the hero is still dead, the energy
    // is 0 and the point is about 900 away.
    map->Catalog = MapCatalog::AdventureMagic;
    p.Energy(0);
    EXPECT_TRUE(p.CheckPlacePermit(card, Fix64(900), Fix64(0)));
}

// A command only records a request in the network layer; hand and energy stay untouched until an
// operation comes back in a frame's record. Two frames move both cards into the hand, which leaves
// the deck empty for the change and draw commands.
TEST_F(PlayerCardsTest, CommandsOnlyFillThePendingFields)
{
    Player& p = Make(Entry(1001, 1, 1, {101, 102}));
    Step();
    Step();
    const CardData* card = p.m_cardsInHands.m_listNormalCard[0].get();
    EXPECT_TRUE(p.PlaceCardCommand(card, Fix64(-4), Fix64(1)));
    ASSERT_TRUE(net.PlacedCard.has_value());
    // The pending request carries the slot id and raw fixed-point coordinates, not whole units.
    EXPECT_EQ(net.PlacedCard->SlotId(), card->m_nSlotId);
    EXPECT_EQ(net.PlacedCard->X(), Fix64(-4).RawValue());
    // Another placement while one is pending changes nothing.
    EXPECT_FALSE(p.PlaceCardCommand(p.m_cardsInHands.m_listNormalCard[1].get(), Fix64(-3), Fix64(1)));
    EXPECT_EQ(net.PlacedCard->SlotId(), card->m_nSlotId);
    EXPECT_TRUE(p.m_cardsInHands.Contains(*card));
    EXPECT_EQ(p.Energy(), 10);
    p.ChangeCardCommand(); // empty deck: no change
    EXPECT_FALSE(net.ChangedCard);
    p.DrawCardCommand(); // empty deck, hand not full, map allows: draw
    EXPECT_TRUE(net.DrawCard);
}

TEST_F(PlayerCardsTest, ArsenalTowersTakeSoldierCardsStrictlyWithinTheAcceptDistance)
{
    // The tower first belongs to a separate player in the treasure troop, so a soldier card placed
    // close enough can take it over.
    Player& treasure = *Team(TroopManager::TreasureTroopId).addPlayer(std::make_unique<Player>(0, 0));
    treasure.AddBuilding(701, LockStep::FixVector3::Zero);
    ASSERT_EQ(treasure.m_listUnits.size(), 1u);
    auto* tower = dynamic_cast<UnitArsenalTower*>(treasure.m_listUnits[0].get());
    ASSERT_NE(tower, nullptr);
    const Fix64 acceptZ = GameData::g_fixAcceptCardOffset.z;
    struct Case {
        const char* name;
        std::int32_t card;
        Fix64 z;
        bool taken;
    };
    // The distance is measured from the accept point, not from the tower's own position. The bound
    // is 1 and excluded: an offset of 4096 raw steps is refused, while 4095, one step less, is
    // taken. Only the last case changes the tower's owner, so the two before it find it unclaimed.
    const std::vector<Case> cases = {
        {"building card at the point", 201, acceptZ, false},
        {"soldier exactly at the accept distance", 101, acceptZ + Fix64(1), false},
        {"soldier strictly within", 101, acceptZ + Fix64::FromRaw(4095), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& p = WithHand({c.card});
        const auto card = p.m_cardsInHands.m_listNormalCard[0];
        const std::size_t units = p.m_listUnits.size();
        const auto op = Ops(PlaceOp(1003, *card, Fix64::Zero, c.z));
        Step(&op);
        for (int i = 0; i < 6; ++i)
            StepEmpty();
        // The card leaves the hand either way. If the tower takes it, the card gives up its
        // prepared unit and the tower joins the player's units; otherwise the unit itself is
        // placed. Both ways the list grows by exactly one.
        EXPECT_FALSE(p.m_cardsInHands.Contains(*card));
        EXPECT_EQ(tower->m_player == &p, c.taken);
        EXPECT_EQ(card->battleUnitObject == nullptr, c.taken);
        EXPECT_EQ(p.m_listUnits.size(), units + 1); // the card's unit, or the tower
        // Makes room for the next case, which creates player 1003 in team 1 again.
        Team(1).removePlayer(p);
    }
}

TEST_F(PlayerCardsTest, HandChangePutsTheHandBackAndReversesTheUnlinkedCards)
{
    Player& p = WithHand({101, 102, 103, 104, 201});
    ASSERT_EQ(p.getDecksCount(), 1);
    std::vector<std::int32_t> expected = Ids(p.m_listDecks);
    // The same draws by hand: each hand card goes to Next(deck length).
    const std::uint64_t state = SRandom::randSeed;
    // The bound is the length before each insertion, so the four draws use 1, 2, 3 and 4. Hand
    // order matters too, because each insertion shifts the cards behind it.
    for (const auto& card : p.m_cardsInHands.m_listNormalCard) {
        const std::int32_t at = SRandom::Next(static_cast<std::int32_t>(expected.size()));
        expected.insert(expected.begin() + at, card->m_cardBase->m_nCardId);
    }
    std::reverse(expected.begin(), expected.end());
    // Puts the generator back to where the prediction started, so ChangeCard makes the same four
    // draws.
    SRandom::randSeed = state;
    EXPECT_EQ(p.ChangeCard(0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Ids(p.m_listDecks), expected);
    EXPECT_EQ(p.m_cardsInHands.GetNormalCardCount(), 0);
    EXPECT_EQ(p.m_nChangeCardTimes, 1);
    EXPECT_EQ(map->changes, 1);
    EXPECT_EQ(p.m_listDecks.front()->m_fInListTime, Fix64::Zero);
    // The allowance is used up: a second change is refused.
    const auto deck = Ids(p.m_listDecks);
    // The return value is null for the accepted change as well as the refused one, so only the
    // unchanged deck and the map's counter show the refusal.
    EXPECT_EQ(p.ChangeCard(0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Ids(p.m_listDecks), deck);
    EXPECT_EQ(map->changes, 1);
}

TEST_F(PlayerCardsTest, DrawsCycleThroughTheDrawOrder)
{
    Player& p = Make(Entry(1003, 1, 1, {101, 102, 103}));
    // Called while the deck still holds all three cards; the draw order asserted below keeps them
    // after the frames have emptied the deck into the hand.
    p.OnMapInited();
    for (int i = 0; i < 4; ++i)
        Step();
    ASSERT_EQ(Ids(p.m_listLockedInitedDecks), (std::vector<std::int32_t>{101, 102, 103}));
    ASSERT_EQ(p.getDecksCount(), 0);
    // The drawn copy gets the slot index as it stood before the draw, so it has to be read first.
    const std::int32_t firstSlot = p.m_nCardSlotIndex;
    // The hand holds three; one draw fills it.
    p.DrawCard();
    EXPECT_EQ(Ids(p.m_cardsInHands.m_listNormalCard), (std::vector<std::int32_t>{101, 102, 103, 101}));
    EXPECT_EQ(p.m_cardsInHands.m_listNormalCard[3]->m_nSlotId, firstSlot);
    EXPECT_NE(p.m_cardsInHands.m_listNormalCard[3], p.m_listLockedInitedDecks[0]); // a copy
    EXPECT_EQ(p.Energy(), 9);
    // A full hand draws nothing and costs nothing.
    p.DrawCard();
    // The refused draw must not move the cycle on either: the next card drawn below is 102, the
    // one due after 101.
    EXPECT_EQ(p.Energy(), 9);
    // Empty the hand: the cycle goes on with 102 and 103, then starts again.
    p.m_cardsInHands.Clear();
    for (int i = 0; i < 4; ++i)
        p.DrawCard();
    EXPECT_EQ(Ids(p.m_cardsInHands.m_listNormalCard), (std::vector<std::int32_t>{102, 103, 101, 102}));
    EXPECT_EQ(p.Energy(), 5);
}

// No card can be found for the draw, so energy must stay at 10 although the hand has room.
TEST_F(PlayerCardsTest, ADrawWithAnEmptyDrawOrderCostsNothing)
{
    Player& p = WithHand({});
    p.DrawCard();
    EXPECT_EQ(p.Energy(), 10);
    EXPECT_EQ(p.m_cardsInHands.GetNormalCardCount(), 0);
}

TEST_F(PlayerCardsTest, TheReadyRandomCardOfASingleBattle)
{
    // The first pick of a human player draws once among the cards of AI
    // catalog bit 8192, in table order 103 (energy 2) then 101 (energy 3), and
    // takes the draw modulo 2. The draw is bits 16 to 47 of seed x 1103515245
    // + 12345: seed 1 draws 16838 (even), seed 3 draws 50515 (odd).
    struct Case {
        std::uint32_t seed;
        std::uint64_t stateAfter; // the generator after exactly one draw
        std::int32_t card;
    };
    // Seed 3 gives 3 x 1103515245 + 12345 = 3310558080, and its odd draw picks index 1, card 101.
    // Comparing the state afterwards proves that exactly one draw was made. Seed 1 has to come
    // last, because the code after the loop goes on with that player and expects 103.
    const Case cases[] = {{3, 3310558080u, 101}, {1, 1103527590u, 103}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        GameData::g_troopManager->Clear();
        Player& fresh = Make(Entry(1003, 1, 1, {101}));
        LockStep::SRandom::seed(c.seed);
        Step();
        ASSERT_EQ(fresh.m_listNextRandomCard.size(), 1u);
        EXPECT_EQ(fresh.m_listNextRandomCard[0]->m_cardBase->m_nCardId, c.card);
        EXPECT_EQ(LockStep::SRandom::randSeed, c.stateAfter);
    }
    Player& p = *GameData::g_troopManager->getPlayer(1003);
    for (int i = 0; i < 3; ++i)
        Step();
    ASSERT_EQ(p.m_listNextRandomCard.size(), 1u);
    const auto ready = p.m_listNextRandomCard[0];
    EXPECT_EQ(ready->m_cardBase->m_nCardId, 103);
    // Three more frames neither replace the waiting card nor count another pick; a new one is
    // picked only once the list is empty.
    EXPECT_EQ(p.m_nPickBoxTimes, 1);
    EXPECT_NE(ready->battleUnitObject, nullptr);
    // It shares its slot id with the next card added to the deck.
    const auto next = p.addCardToDecks(104, 0, 0, 1, false);
    EXPECT_EQ(next->m_nSlotId, ready->m_nSlotId);
    // Taking the card empties the list, and the next frame fills it again and raises the count to
    // 2.
    EXPECT_EQ(p.GetRandomCardData(), ready);
    EXPECT_TRUE(p.m_listNextRandomCard.empty());
    Step();
    EXPECT_EQ(p.m_listNextRandomCard.size(), 1u);
    EXPECT_EQ(p.m_nPickBoxTimes, 2);
}

TEST_F(PlayerCardsTest, DeckHelpersIgnoreAndLogIndexesOutsideTheDeck)
{
    Player& p = Make(Entry(1003, 1, 1, {101, 102, 103}));
    const auto deck = Ids(p.m_listDecks);
    Engine::LogCapture capture;
    // The card passed is a real one; only the index is wrong. Index 3 is one past the end of a
    // deck of three, and each of the four calls must leave its own warning.
    p.MoveCardToTop(CardDataIndex(p.m_listDecks[1], 3));
    p.MoveCardToTop(CardDataIndex(p.m_listDecks[1], -1));
    p.MoveDecksCardToTop(CardDataIndex(p.m_listDecks[1], 7));
    p.ChangeCardInPosition(p.m_listDecks[1], 5);
    EXPECT_EQ(Ids(p.m_listDecks), deck);
    EXPECT_EQ(capture.count(Engine::LogLevel::Warning, "outside a deck of 3"), 4);
    // In range they move the cards.
    p.MoveCardToTop(CardDataIndex(p.m_listDecks[2], 2));
    EXPECT_EQ(Ids(p.m_listDecks), (std::vector<std::int32_t>{103, 101, 102}));
    // This one swaps with the front card instead: {103, 101, 102} becomes {102, 101, 103}, with
    // 101 staying in the middle.
    p.MoveDecksCardToTop(CardDataIndex(p.m_listDecks[2], 2));
    EXPECT_EQ(Ids(p.m_listDecks), (std::vector<std::int32_t>{102, 101, 103}));
    // A card that cannot move also holds its position against others, so the move to 0 does
    // nothing while the move to 1 succeeds.
    p.m_listDecks[0]->m_bCanMove = false;
    p.ChangeCardInPosition(p.m_listDecks[2], 0);
    EXPECT_EQ(Ids(p.m_listDecks), (std::vector<std::int32_t>{102, 101, 103}));
    p.ChangeCardInPosition(p.m_listDecks[2], 1);
    EXPECT_EQ(Ids(p.m_listDecks), (std::vector<std::int32_t>{102, 103, 101}));
}

TEST_F(PlayerCardsTest, HandsWithFixedSlots)
{
    // Set before the player is made and the hand fills. Under this type a removed card leaves a
    // null in its slot, and the next card from the deck goes into that gap instead of the end, so
    // the other cards keep their positions.
    map->playerCardRemoveType = PlayerCardRemoveType::SetCardNull;
    Player& p = WithHand({101, 102, 103, 104, 201});
    ASSERT_EQ(Ids(p.m_cardsInHands.m_listNormalCard), (std::vector<std::int32_t>{101, 102, 103, 104}));
    p.m_cardsInHands.Remove(*p.m_cardsInHands.m_listNormalCard[1]);
    EXPECT_EQ(Ids(p.m_cardsInHands.m_listNormalCard), (std::vector<std::int32_t>{101, 0, 103, 104}));
    // The count skips the null slot, although the list still has four entries.
    EXPECT_EQ(p.m_cardsInHands.GetNormalCardCount(), 3);
    Step();
    EXPECT_EQ(Ids(p.m_cardsInHands.m_listNormalCard), (std::vector<std::int32_t>{101, 201, 103, 104}));
    EXPECT_EQ(p.m_cardsInHands.m_listAllCard.size(), 4u);
}

} // namespace
} // namespace BattleTest

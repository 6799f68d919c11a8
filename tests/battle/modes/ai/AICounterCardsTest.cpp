// Counter pairings and relation cards of the computer player: the pairing's
// unit links, its pass units and order, the counter step's walk, wait and
// placement, the relation step, and the hand rebuilt around counter cards.

#include "AITestSupport.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "battle/modes/ai/AIUnitActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;

// Drives the computer player's counter logic directly, with hand-built units and cards, and checks
// the state each call leaves behind. The base fixture supplies units and loose cards. The derived
// one adds a computer player facing one human, plus a helper that registers a pairing in the list
// the counter step works through. A pairing ties an enemy unit to the answering card, and later
// tests follow it from the walk through the energy wait and the hold to the written card. Game
// type, logic time and the lock list are globals, so tests set or restore them around the calls
// that read them.
class AICounterCardsTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        GameData::g_GameType.store(Packet::ROOM_SINGLE);
    }
    // Builds a unit without placing a card: a fresh row, 100 hit points, and an entry in the
    // owner's unit list. The returned pointer does not own the unit; it lives as long as that list
    // or another holder keeps it. The row gets its card from cardId, and that is where tests
    // comparing card energies get their values.
    BattleUnitObject* Add(Player& owner, FixVector3 at, std::int32_t cardId = 101, CardType kind = CardType::Soldier,
                          std::int32_t aiCatalog = 0)
    {
        auto row = std::make_shared<UnitBase>();
        row->m_id = cardId;
        row->m_unitType = kind;
        row->m_unitArmor = 1;
        row->m_nAICatalog = aiCatalog;
        row->m_unitWidth = Fix64::ZeroPointFive;
        row->m_cardBase = CardManager::Instance().getCardById(cardId);
        rows.push_back(row);
        auto u = std::make_shared<BattleUnitObject>();
        u->m_unitBase = row;
        u->m_type = kind;
        u->m_player = &owner;
        u->m_fixOrignalHp = u->m_fixHp = Fix64(100);
        u->m_fixv3LogicPosition = at;
        u->m_fixActuallyDuration = Fix64(5);
        owner.m_listUnits.push_back(u);
        return u.get();
    }
    // Makes a card that belongs to no deck or hand, so a test that needs one in the hand must take
    // it from the player instead.
    static std::shared_ptr<CardData> Card(std::int32_t id)
    {
        return std::make_shared<CardData>(0, CardManager::Instance().getCardById(id), 1, 0);
    }

    // Keeps each row built by Add for the whole test, even after a test gives the unit another
    // row.
    std::vector<std::shared_ptr<UnitBase>> rows;
};

// A pairing has one unit at a time, and each unit lists the pairings aimed at it. The test moves
// pairings by hand first and then through the pass units, checking both ends of the link.
TEST_F(AICounterCardsTest, APairingFollowsItsUnitAndPassesOnToTheRichestLivingPassUnit)
{
    Player& owner = Make(BattleTest::Entry(2002, 2, 2, {}));
    StepEmpty();
    BattleUnitObject* a = Add(owner, {});
    BattleUnitObject* b = Add(owner, {});
    auto pairing = AIAgainstCard::Link(nullptr, nullptr, 0, 0, 0);
    pairing->Unit(a);
    auto newer = AIAgainstCard::Link(nullptr, nullptr, 0, 0, 0);
    newer->Unit(a);
    EXPECT_EQ(a->AgainstCardData(), newer.get()) << "newest first";
    // Setting a new unit also takes the pairing off the old unit's list. Unit a had two pairings
    // and keeps only the newer one, while b now answers with this one.
    pairing->Unit(b);
    EXPECT_EQ(a->m_againstCardDataList.size(), 1U);
    EXPECT_EQ(b->AgainstCardData(), pairing.get());

    // Energies 3 (killed), 5, 5 and 2; a hero is never a pass unit.
    BattleUnitObject* killed = Add(owner, {}, 101);
    killed->m_bKilled = true;
    BattleUnitObject* five = Add(owner, {}, 201);
    BattleUnitObject* fiveToo = Add(owner, {}, 201);
    BattleUnitObject* two = Add(owner, {}, 103);
    pairing->AddAgainstPassUnit(*owner.m_hero);
    for (BattleUnitObject* u : {killed, five, fiveToo, two})
        pairing->AddAgainstPassUnit(*u);
    // Five units were offered and four are kept: the hero is refused on entry, but the killed unit
    // is accepted and only passed over when the next unit is chosen.
    EXPECT_EQ(pairing->m_listAgainstPass.size(), 4U);
    pairing->MoveAgainstToNextUnit();
    // Both 201 units cost 5, so the tie goes to the one added first. The move also empties b's
    // list, since the pairing leaves its old unit.
    EXPECT_EQ(pairing->m_unit, five);
    EXPECT_TRUE(b->m_againstCardDataList.empty());

    // Only killed pass units: the pairing stays; one pass unit takes it, dead or alive.
    auto stays = AIAgainstCard::Link(nullptr, nullptr, 0, 0, 0);
    stays->Unit(a);
    stays->AddAgainstPassUnit(*killed);
    // The same killed unit goes in twice on purpose. A list with a single entry hands the pairing
    // over without looking at whether the unit lives, so two entries are needed to reach the
    // choice among living units, which finds none here.
    stays->AddAgainstPassUnit(*killed);
    stays->MoveAgainstToNextUnit();
    EXPECT_EQ(stays->m_unit, a);
    stays->m_listAgainstPass = {killed};
    stays->MoveAgainstToNextUnit();
    EXPECT_EQ(stays->m_unit, killed);
}

// Each case differs from its neighbours in the key it tests, and the keys apply in the order of
// the table: reach, mark, answer card, unit class, distance. A later key counts only when the
// earlier ones tie.
TEST_F(AICounterCardsTest, ThePairingOrder)
{
    const auto card3 = std::make_shared<CardData>(
        0, std::make_shared<const CardBase>(R"([3, 0, 1, 0, 0, 2, 0, 0, "", 1, 0, 0, [], "", ""])"), 1, 0);
    const auto card7 = Card(101);
    // A distance equal to the placing size still counts as in reach, so near sits exactly on the
    // limit and far lies one unit beyond it.
    const Fix64 near = GameData::g_fixPlaceCardSizeUnit;
    const Fix64 far = near + Fix64::One;
    Player& owner = Make(BattleTest::Entry(2002, 2, 2, {}));
    BattleUnitObject* plain = Add(owner, {});
    // The catalog bits decide the unit's class: neither bit gives class 0, 0x10000 alone gives
    // class 1, and both together give class 10. A lower class is answered first.
    BattleUnitObject* both = Add(owner, {}, 101, CardType::Soldier, 0x8000 | 0x10000);
    BattleUnitObject* second = Add(owner, {}, 101, CardType::Soldier, 0x10000);
    struct Side {
        Fix64 distance;
        std::int32_t mark;
        std::shared_ptr<CardData> answer;
        BattleUnitObject* unit;
    };
    struct Case {
        const char* name;
        Side a, b;
        int expected;
    };
    // Expected is the result of a.CompareTo(b), where -1 puts a first. In the first case a has the
    // worst mark and b the best, yet a wins because it alone is in reach.
    const Case cases[] = {
        {"reach comes first", {near, -1, nullptr, plain}, {far, 1, nullptr, plain}, -1},
        {"mark 1 first, -1 last", {near, 0, nullptr, plain}, {near, 1, nullptr, plain}, 1},
        {"mark -1 after 0", {near, -1, nullptr, plain}, {near, 0, nullptr, plain}, 1},
        {"two marks 1: the answer 3 first", {near, 1, card3, plain}, {near, 1, card7, plain}, -1},
        {"class 0 before class 1", {near, 0, nullptr, plain}, {near, 0, nullptr, second}, -1},
        {"both bits are class 10", {near, 0, nullptr, both}, {near, 0, nullptr, second}, 1},
        {"then the distance", {Fix64::One, 0, nullptr, plain}, {Fix64::Two, 0, nullptr, plain}, -1},
        {"equal in every key", {far, 0, card7, plain}, {far, 0, card7, plain}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [](const Side& s) {
            auto p = AIAgainstCard::Link(nullptr, s.answer, 0, 0, 0);
            p->m_linkedCardData = s.answer;
            p->Distance = s.distance;
            p->m_bFixOnTop = s.mark;
            p->Unit(s.unit);
            return p;
        };
        const auto a = make(c.a);
        const auto b = make(c.b);
        EXPECT_EQ(a->CompareTo(*b), c.expected);
        // Swapping the sides must flip the sign and comparing a pairing with itself must give 0; a
        // sort relies on both.
        EXPECT_EQ(b->CompareTo(*a), -c.expected);
        EXPECT_EQ(a->CompareTo(*a), 0);
        // The units and cards are shared by all cases. Without unlinking, pairings from earlier
        // cases would stay on the units' lists and the cards would still point at them.
        a->Unit(nullptr);
        b->Unit(nullptr);
        if (c.a.answer)
            c.a.answer->m_againstCardDataInAI.reset();
        if (c.b.answer)
            c.b.answer->m_againstCardDataInAI.reset();
    }
}

// A change is allowed against a single enemy only while the computer player has more chances left
// than that enemy and no command is waiting.
TEST_F(AICounterCardsTest, ChangeChancesAndTheCounterStepOutsideOneAgainstOne)
{
    PlayerAI& ai = MakeAI(2001, 1, {101, 102});
    Player& human = Make(BattleTest::Entry(2002, 2, 2, {}));
    struct Case {
        const char* name;
        std::int32_t humanUsed, aiUsed;
        bool deferred, allowed;
    };
    ai.m_nMaxChangeCardTimes = human.m_nMaxChangeCardTimes = 2;
    // Both players may change twice. With one change used by the human, 1 chance is left against
    // the computer player's 2, so the change is allowed; with none used it is 2 against 2 and
    // refused.
    const Case cases[] = {
        {"equal chances left", 0, 0, false, false},
        {"the enemy has fewer", 1, 0, false, true},
        {"a deferred command waits", 1, 0, true, false},
        {"the computer player has fewer", 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        human.m_nChangeCardTimes = c.humanUsed;
        ai.m_nChangeCardTimes = c.aiUsed;
        ai.m_deferredCommands.clear();
        if (c.deferred)
            ai.m_deferredCommands.emplace_back(100, 0, Packet::GameOpToClient());
        EXPECT_EQ(ai.AICheckChangeCardsTimes(), c.allowed);
    }
    ai.m_deferredCommands.clear();
    Make(BattleTest::Entry(2003, 2, 2, {}));
    ai.m_troop->EnemyPlayersNoTreasure.reset(); // the team list changed after it was cached
    // The counts of the last case still stand, 1 chance left against 2, which was refused with one
    // enemy. With two enemies the comparison no longer applies.
    EXPECT_TRUE(ai.AICheckChangeCardsTimes()) << "two enemies";
    ai.m_nChangeCardTimes = 0;
    ASSERT_FALSE(ai.m_listDecks.empty());
    const auto deck = ai.m_listDecks;
    // True here does not mean that cards were exchanged: the deck and the number of used chances
    // stay as they were.
    EXPECT_TRUE(ai.ChangeAgainstCard(nullptr));
    EXPECT_EQ(ai.m_listDecks, deck);
    EXPECT_EQ(ai.m_nChangeCardTimes, 0) << "two enemies: nothing changes";

    GameData::g_GameType.store(Packet::ROOM_3V3);
    Packet::GameOpToClient op;
    // The state starts at Break so that its reset to Unknown is visible; the step must not leave
    // an old result behind when it declines to act.
    ai.m_aiPlaceAgainstCardState = AIPlaceCardResult::Break;
    EXPECT_FALSE(ai.PlaceAgainstCard(op));
    EXPECT_EQ(ai.m_aiPlaceAgainstCardState, AIPlaceCardResult::Unknown);
}

class AICounterStepTest : public AICounterCardsTest {
protected:
    // The tests read the computer hero's position at once, so the hero is asserted after the empty
    // frames. A fatal failure in SetUp keeps the test body from running on a null hero.
    void SetUp() override
    {
        AICounterCardsTest::SetUp();
        ai = &MakeAI(2001, 1, {101, 102, 103, 104, 201});
        human = &Make(BattleTest::Entry(2002, 2, 2, {102, 103, 104, 201}));
        for (int i = 0; i < 6; ++i)
            StepEmpty();
        ASSERT_TRUE(ai->m_hero);
        humanCard = Card(102);
    }
    // The human card `humanCard` made `unit`, countered by the computer card `answer`.
    std::shared_ptr<AIAgainstCard> Pair(BattleUnitObject* unit, const std::shared_ptr<CardData>& answer,
                                        std::int32_t placeType)
    {
        auto pairing = AIAgainstCard::Link(humanCard, answer, 0, 0, placeType);
        pairing->Unit(unit);
        // The counter step finds its work through this list of the human player. Linking the cards
        // and the unit alone would leave the pairing unnoticed.
        human->m_listPlacedCardsToAgainst.push_back(pairing);
        return pairing;
    }
    // Returns the first hand card with this id, or null when the card is still in the deck. Slots
    // can be empty, hence the null check, and callers assert the result before using it.
    std::shared_ptr<CardData> HandCard(std::int32_t id) const
    {
        for (const auto& c : ai->m_cardsInHands.m_listAllCard)
            if (c && c->m_cardBase->m_nCardId == id)
                return c;
        return nullptr;
    }

    PlayerAI* ai = nullptr;
    Player* human = nullptr;
    // The card every pairing from Pair names as the human's. It is made separately and does not
    // come from the human's deck or hand.
    std::shared_ptr<CardData> humanCard;
};

TEST_F(AICounterStepTest, AFarUnitIsWalkedToWithAForcedMoveAndANearOneWaitsForEnergyOrIsAnswered)
{
    const std::shared_ptr<CardData> answer = HandCard(101);
    ASSERT_TRUE(answer);
    // An entry time of zero marks a card that is still in the deck. The smallest value above zero
    // makes this one a hand card that has been held for as long as possible.
    answer->m_fInListTime = Fix64::Zero + Fix64::FromRaw(1);
    const FixVector3 hero = ai->m_hero->m_fixv3LogicPosition;
    BattleUnitObject* far = Add(*human, {hero.x + Fix64(10), hero.y, hero.z}, 102);
    auto pairing = Pair(far, answer, AIAgainstCard::MovePlaceOrAIPlace);
    Packet::GameOpToClient op;

    // True means the step has used up this pass, although nothing was placed. The pairing is
    // locked and marked 1, which moves it ahead of others with the same reach on the next pass.
    EXPECT_TRUE(ai->PlaceAgainstCard(op));
    EXPECT_EQ(ai->m_aiPlaceAgainstCardState, AIPlaceCardResult::Break);
    EXPECT_EQ(ai->LockedAgainstCard(), pairing);
    EXPECT_EQ(pairing->m_bFixOnTop, 1);
    const AIState* state = ai->GetAIStateManager()->CurrentAiState();
    ASSERT_TRUE(AIState::IsExactly(state, AIStateMoveTo::kClassName));
    // The walk cannot be cancelled, so other decisions do not pull the hero away before it reaches
    // the unit.
    EXPECT_FALSE(state->CanCancel());
    EXPECT_TRUE(static_cast<const AIStateMoveTo*>(state)->SameTarget(far));
    EXPECT_TRUE(ai->PlaceAgainstCard(op)) << "the same walk again: Break without a new state";
    EXPECT_EQ(ai->GetAIStateManager()->CurrentAiState(), state);
    // Removes the forced walk, so that the following calls start with no state and only the unit's
    // distance decides.
    ai->GetAIStateManager()->ClearCurrentAiState();

    // In reach, too little energy: WaitForEnergy, and the pass goes on.
    far->m_fixv3LogicPosition = {hero.x + Fix64::One, hero.y, hero.z};
    ai->Energy(0);
    EXPECT_FALSE(ai->PlaceAgainstCard(op));
    EXPECT_EQ(ai->m_aiPlaceAgainstCardState, AIPlaceCardResult::WaitForEnergy);

    // With the energy: first the hold, then the card is written next to the unit.
    ai->Energy(10);
    answer->m_fInListTime = GameData::g_fixGameLogicTime - Fix64::ZeroPointFive;
    // A card this fresh is held back: the pass is used up with Break, but no hold begins. At two
    // seconds the same call starts the hold.
    EXPECT_TRUE(ai->PlaceAgainstCard(op)) << "a card 0.5 s in the hand";
    EXPECT_EQ(ai->m_aiPlaceAgainstCardState, AIPlaceCardResult::Break);
    EXPECT_FALSE(ai->HandleCard());
    answer->m_fInListTime = GameData::g_fixGameLogicTime - Fix64(2);
    EXPECT_TRUE(ai->PlaceAgainstCard(op));
    // The first operation carries only the hold command and no card id. Writing the card takes a
    // second call, made once the hold is in force.
    EXPECT_NE(op.command() & Packet::HandleCard, 0) << "the hold begins";
    EXPECT_EQ(op.cardid(), 0);
    // Puts the hold in force by hand instead of running a frame, and clears the last operation so
    // that the next call can issue the placement.
    ai->SetLastLogicOpt(nullptr);
    ai->HandleCard(true);
    EXPECT_TRUE(ai->PlaceAgainstCard(op));
    EXPECT_EQ(ai->m_aiPlaceAgainstCardState, AIPlaceCardResult::PlaceSucceed);
    EXPECT_EQ(op.cardid(), 101);
    // The operation carries raw fixed-point values, and its placecardy is the z coordinate of the
    // field. The height is borrowed from the hero so that the distance is measured on the ground.
    const FixVector3 placed{Fix64::FromRaw(op.placecardx()), hero.y, Fix64::FromRaw(op.placecardy())};
    EXPECT_LE(FixVector3::Distance(placed, far->m_fixv3LogicPosition), Fix64::One);
    EXPECT_FALSE(pairing->CardData()) << "used up";
    EXPECT_FALSE(far->AgainstCardData());
    EXPECT_FALSE(ai->LockedAgainstCard());
}

// The place type decides what happens to a pairing depending on whether its unit still lives. Both
// calls return false, leaving the pass free for other decisions.
TEST_F(AICounterStepTest, PlaceTypesOfKilledAndLivingUnits)
{
    const std::shared_ptr<CardData> answer = HandCard(101);
    ASSERT_TRUE(answer);
    const FixVector3 hero = ai->m_hero->m_fixv3LogicPosition;
    BattleUnitObject* unit = Add(*human, {hero.x + Fix64::One, hero.y, hero.z}, 102);
    Packet::GameOpToClient op;

    // AIPlace with a living unit: skipped and unlocked.
    auto pairing = Pair(unit, answer, AIAgainstCard::AIPlace);
    // The unit is one step from the hero and so in reach, yet this place type does not answer a
    // living unit. The entry stays in the list, as the unit may still die later.
    EXPECT_FALSE(ai->PlaceAgainstCard(op));
    EXPECT_FALSE(ai->LockedAgainstCard());
    EXPECT_EQ(human->m_listPlacedCardsToAgainst.size(), 1U);

    // MovePlaceOrClearCard with a killed unit: the links are cleared and the
    // entry is dropped at the next pass.
    pairing->m_placeType = AIAgainstCard::MovePlaceOrClearCard;
    unit->m_bKilled = true;
    EXPECT_FALSE(ai->PlaceAgainstCard(op));
    // Both directions of the link are cut, so the answer card is free for other use. The entry
    // itself outlives this pass by one, which is why the call is repeated before the list is
    // checked.
    EXPECT_FALSE(answer->m_againstCardDataInAI);
    EXPECT_FALSE(pairing->CardData());
    EXPECT_FALSE(ai->PlaceAgainstCard(op));
    EXPECT_TRUE(human->m_listPlacedCardsToAgainst.empty());
}

TEST_F(AICounterStepTest, TheHeroLockReadsMarkedRecordsAndAPlacedCounterCardFreesTheLockedPairing)
{
    // The list is global, so it is put back at the end of the lock checks. Only non-fatal checks
    // stand in between; a fatal one would leave the changed list to later tests.
    const auto locks = GameData::g_listCheckLockUnit;
    GameData::g_listCheckLockUnit = {608, 640, 612, 623};
    BattleUnitObject* holder = Add(*human, ai->m_hero->m_fixv3LogicPosition, 102);
    auto row = std::make_shared<UnitBase>(*holder->m_unitBase);
    row->m_id = 640;
    holder->m_unitBase = row;
    holder->m_lockedAttackUnit = ai->m_hero.get();
    auto pairing = Pair(holder, HandCard(101), AIAgainstCard::MovePlaceOrAIPlace);
    // The holder has locked onto the hero and its id 640 is in the list, but that is not enough:
    // its pairing must also be marked 1.
    EXPECT_EQ(AIUnit::CheckLockedByUnit(*ai->m_hero), 0) << "its record is not marked";
    pairing->m_bFixOnTop = 1;
    EXPECT_EQ(AIUnit::CheckLockedByUnit(*ai->m_hero), 640);
    auto other = std::make_shared<UnitBase>(*row);
    other->m_id = 608;
    BattleUnitObject target;
    target.m_unitBase = other;
    // The list is searched in order. 608 stands before 640 and matches the given target, so the
    // search ends with 0 before it reaches the unit that holds the hero.
    EXPECT_EQ(AIUnit::CheckLockedByUnit(*ai->m_hero, &target), 0) << "608 comes first and is the target";
    GameData::g_listCheckLockUnit = locks;

    // A placed counter card: the worked-on pairing and a cancellable state are dropped.
    ai->m_lockedAgainstCard = pairing;
    // Unlike the forced walk of the counter step, a move built this way can be cancelled, so the
    // refresh may drop it.
    ai->GetAIStateManager()->SetCurrentAiState(std::make_shared<AIStateMoveTo>(*ai, holder));
    ai->ActionRefreshPlaceCardsToAgainstList();
    EXPECT_FALSE(ai->LockedAgainstCard());
    EXPECT_FALSE(ai->GetAIStateManager()->CurrentAiState());
    auto towerRow = std::make_shared<UnitBase>(*row);
    // Only the unit type changes here, so the type alone keeps the pairing locked through the same
    // refresh.
    towerRow->m_unitType = CardType::ArsenalTower;
    holder->m_unitBase = towerRow;
    ai->m_lockedAgainstCard = pairing;
    ai->ActionRefreshPlaceCardsToAgainstList();
    EXPECT_EQ(ai->LockedAgainstCard(), pairing) << "a pairing on an arsenal tower stays";
}

TEST_F(AICounterStepTest, ACounterCardStillInTheDeckIsSkippedWhileTheEnemyHasAsManyChanges)
{
    ASSERT_FALSE(ai->m_listDecks.empty());
    const std::shared_ptr<CardData> inDeck = ai->m_listDecks.back();
    // The zero entry time is how the counter step tells that the card is not in the hand, so the
    // test makes sure of it first.
    ASSERT_EQ(inDeck->m_fInListTime, Fix64::Zero);
    const FixVector3 hero = ai->m_hero->m_fixv3LogicPosition;
    BattleUnitObject* unit = Add(*human, {hero.x + Fix64::One, hero.y, hero.z}, 102);
    auto pairing = Pair(unit, inDeck, AIAgainstCard::MovePlaceOrAIPlace);
    Packet::GameOpToClient op;
    EXPECT_FALSE(ai->PlaceAgainstCard(op));
    EXPECT_EQ(ai->m_aiPlaceAgainstCardState, AIPlaceCardResult::Continue);
    // The card cannot be fetched while the chances are equal, so the pairing is marked -1. That
    // sorts it behind others with the same reach, and the step reports Continue without using a
    // chance.
    EXPECT_EQ(pairing->m_bFixOnTop, -1);
    EXPECT_EQ(ai->m_nChangeCardTimes, 0);

    // With the enemy's chances used, the card is changed into the hand instead.
    human->m_nChangeCardTimes = human->m_nMaxChangeCardTimes;
    // The human now has no chance left, so a change is allowed. The call brings the card into the
    // hand but does not place it, and the next placement waits a full AiTime from now.
    EXPECT_TRUE(ai->PlaceAgainstCard(op));
    EXPECT_EQ(ai->m_aiPlaceAgainstCardState, AIPlaceCardResult::Break);
    EXPECT_EQ(ai->m_nChangeCardTimes, 1);
    EXPECT_TRUE(ai->m_cardsInHands.Contains(*inDeck));
    EXPECT_EQ(ai->m_fixNextPlaceCard, GameData::g_fixGameLogicTime + ai->AiTime());
}

TEST_F(AICounterStepTest, AHandRebuiltAroundTheCounterCards)
{
    // The human's placed unit answered by the deck card 201.
    ASSERT_FALSE(ai->m_listDecks.empty());
    const std::shared_ptr<CardData> deckAnswer = ai->m_listDecks.back();
    // The id is read from whichever card lies at the back of the deck, so that the later check can
    // tell whether the card object was altered by the change.
    const std::int32_t answerId = deckAnswer->m_cardBase->m_nCardId;
    BattleUnitObject* unit = Add(*human, {}, 102);
    Pair(unit, deckAnswer, AIAgainstCard::MovePlaceOrAIPlace);
    // A change only moves cards between hand and deck, so the sum of both must be the same
    // afterwards; a lost or doubled card would show here.
    const std::size_t total =
        ai->m_listDecks.size() + static_cast<std::size_t>(ai->m_cardsInHands.GetNormalCardCount());
    human->m_nChangeCardTimes = human->m_nMaxChangeCardTimes;

    ASSERT_TRUE(ai->ChangeAgainstCard(nullptr));
    EXPECT_EQ(ai->m_nChangeCardTimes, 1);
    ASSERT_FALSE(ai->m_cardsInHands.m_listNormalCard.empty());
    EXPECT_EQ(ai->m_cardsInHands.m_listNormalCard.front(), deckAnswer) << "the counter card comes in first";
    EXPECT_EQ(deckAnswer->m_cardBase->m_nCardId, answerId);
    EXPECT_EQ(ai->m_listDecks.size() + static_cast<std::size_t>(ai->m_cardsInHands.GetNormalCardCount()), total);
    // Every card moved into the hand needs an entry time above zero and every card put back needs
    // zero again, or the counter step would take one for the other.
    for (const auto& card : ai->m_cardsInHands.m_listNormalCard)
        EXPECT_GT(card->m_fInListTime, Fix64::Zero);
    for (const auto& card : ai->m_listDecks)
        EXPECT_EQ(card->m_fInListTime, Fix64::Zero);
    EXPECT_FALSE(ai->ChangeAgainstCard(nullptr)) << "the chance is used";
}

// The base map's card-change hook: a human's change in a one-against-one
// room has the lone computer enemy rebuild its hand; the computer player's
// own change, or another room, does not.
TEST_F(AICounterStepTest, TheBaseMapsCardChangeHasTheComputerEnemyRebuildItsHand)
{
    BattleUnitObject* unit = Add(*human, {}, 102);
    Pair(unit, ai->m_listDecks.back(), AIAgainstCard::MovePlaceOrAIPlace);
    // With the human's chances gone, a rebuild would be allowed in all three calls below. The two
    // zeros therefore come from the checks on the player and the room.
    human->m_nChangeCardTimes = human->m_nMaxChangeCardTimes;
    MapObject& base = *MapObject::Current();
    // The qualified name calls the base version directly, so an override in the test's own map
    // cannot answer in its place.
    base.MapObject::OnPlayerChangedCard(*ai);
    EXPECT_EQ(ai->m_nChangeCardTimes, 0) << "its own change";
    GameData::g_GameType.store(Packet::ROOM_2V2);
    base.MapObject::OnPlayerChangedCard(*human);
    EXPECT_EQ(ai->m_nChangeCardTimes, 0) << "another room";
    GameData::g_GameType.store(Packet::ROOM_SINGLE);
    base.MapObject::OnPlayerChangedCard(*human);
    EXPECT_EQ(ai->m_nChangeCardTimes, 1);
}

TEST_F(AICounterStepTest, APendingRelationIsDroppedWhenItsFirstUnitChangesOwner)
{
    // The computer player placed 101 and waits to place 102 beside it.
    const std::shared_ptr<CardData> partner = HandCard(102);
    ASSERT_TRUE(partner);
    BattleUnitObject* first = Add(*ai, ai->m_hero->m_fixv3LogicPosition, 101);
    BattleUnitObject* other = Add(*ai, ai->m_hero->m_fixv3LogicPosition, 103);
    auto relation = std::make_shared<AICardRelationData>(nullptr, first, partner, 0, 0);
    // The pending relation is held in two places, by the partner card and by the player. Dropping
    // it must clear both, or the card would stay tied to a relation nobody works on.
    partner->m_cardRelationData = relation;
    ai->SetAICardRelationData(relation);
    other->SetPlayer(human, false, false);
    EXPECT_EQ(ai->GetAICardRelationData(), relation) << "another unit leaves";
    first->SetPlayer(ai, false, false);
    EXPECT_EQ(ai->GetAICardRelationData(), relation) << "the same owner: no change";
    // The relation depends on the first unit staying with the computer player. Once it goes over
    // to the human, both links are cleared and the change of owner still takes place.
    first->SetPlayer(human, false, false);
    EXPECT_EQ(ai->GetAICardRelationData(), nullptr);
    EXPECT_EQ(partner->m_cardRelationData, nullptr);
    EXPECT_EQ(first->m_player, human);
}

TEST_F(AICounterStepTest, APendingRelationTakesTheFrameAndIsPlacedByTheCardsRule)
{
    Packet::GameOpToClient op;
    EXPECT_FALSE(ai->AIPlaceRelationCard(op)) << "nothing pending";
    const std::shared_ptr<CardData> partner = HandCard(102);
    ASSERT_TRUE(partner);
    BattleUnitObject* first = Add(*ai, ai->m_hero->m_fixv3LogicPosition, 101);
    // The death of the first unit does not drop the relation, unlike its change of owner in the
    // test above; both calls below still find it pending.
    first->m_bKilled = true;
    auto relation = std::make_shared<AICardRelationData>(nullptr, first, partner, 0, 0);
    partner->m_cardRelationData = relation;
    ai->SetAICardRelationData(relation);
    ai->Energy(0);
    EXPECT_TRUE(ai->AIPlaceRelationCard(op)) << "waiting for energy still takes the frame";
    EXPECT_EQ(ai->GetAICardRelationData(), relation);
    ai->Energy(10);
    // True says only that the relation used the frame, not that a card was placed. The relation
    // stays pending, so it is tried again on the next call.
    EXPECT_TRUE(ai->AIPlaceRelationCard(op));
    EXPECT_EQ(ai->GetAICardRelationData(), relation) << "no placement row for 102: nothing placed";
}

} // namespace

// The computer player's own operation: start data, the energy reserve, the
// card pass's hold protocol and decision spacing, its draw and change
// decisions, the card picks, the map's stop, orders and exclusions, and the
// queries of the behaviour states.

#include "AITestSupport.h"

#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;

// One rule of type 0 for every race: any card of `ids` (JSON array text).
std::string Rule(const std::string& ids, std::int32_t energy = 0)
{
    // The card list is the sixth entry and the energy the tenth: Rule("[101]", 11) gives [0, 1,
    // [], 0, 0, [101], [], 0, 0, 11, 0, ""]. The ids are pasted in as they are, so they must be
    // valid JSON themselves.
    return "[0, 1, [], 0, 0, " + ids + ", [], 0, 0, " + std::to_string(energy) + ", 0, \"\"]";
}

class PlayerAITest : public AIFixture {
protected:
    // Adds the outer brackets, so a caller joins several rules with commas. The rules go into the
    // AIManager singleton rather than the fixture, and a failed load ends this helper but not the
    // calling test.
    void Rules(const std::string& rows) { ASSERT_EQ(AIManager::Instance().Init1("[" + rows + "]"), std::nullopt); }
    // Steps until the computer player's operation satisfies `pred`; the
    // number of frames stepped, or -1 after `limit`.
    template <class Pred>
    int StepUntil(PlayerAI& p, Pred pred, int limit = 200)
    {
        // Steps first and looks afterwards, so the smallest result is 1 and an operation from
        // before the call is not considered. A frame without an operation is passed over without
        // calling the predicate, which may therefore count or check frames itself.
        for (int i = 1; i <= limit; ++i) {
            StepEmpty();
            if (p.m_lastOpt && pred(*p.m_lastOpt))
                return i;
        }
        return -1;
    }
    // Tests the one bit, so other command bits in the same operation do not matter.
    static bool Holds(const Packet::GameOpToClient& op) { return (op.command() & Packet::HandleCard) != 0; }
    // Six frames: a card a frame goes from the deck into the hand.
    void FillHands()
    {
        // With a deck of six cards this leaves four in the hand and two in the deck, which the
        // change tests below count on.
        for (int i = 0; i < 6; ++i)
            StepEmpty();
    }
};

TEST_F(PlayerAITest, StartDataGivesSpacingHoldsAndReserve)
{
    struct Case {
        const char* name;
        std::int32_t aiTime, holdMin, holdRan;
        std::int64_t spacingRaw;
        std::int32_t min, max;
    };
    // The time is given in hundredths of a second: 150 is 1.5 s, raw 1.5 * 4096 = 6144. A minimum
    // of 0 becomes 15, and a width of 0 or below becomes 15, so minimum 5 with width -3 ends at 5
    // + 15 = 20, while width 3 ends at 8.
    const Case cases[] = {
        {"defaults", 150, 0, 0, 6144, 15, 30},
        {"own minimum", 100, 5, 0, 4096, 5, 20},
        {"own width", 100, 5, 3, 4096, 5, 8},
        {"negative width repaired", 100, 5, -3, 4096, 5, 20},
    };
    std::int32_t id = 2001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each case, because all these players are made in the same battle.
        PlayerAI& p = MakeAI(id++, 1, {}, 10, [&](Packet::PlayerPacket& e) {
            e.set_aitime(c.aiTime);
            e.set_aiholdmin(c.holdMin);
            e.set_aiholdran(c.holdRan);
        });
        EXPECT_EQ(p.AiTime().RawValue(), c.spacingRaw);
        EXPECT_EQ(p.m_nAiHoldMin, c.min);
        EXPECT_EQ(p.m_nAiHoldMax, c.max);
        EXPECT_TRUE(p.m_bAiOpen);
        EXPECT_EQ(p.m_fixPlaceCardSizeUnit, GameData::g_fixPlaceCardSizeUnit + Fix64::ZeroPointFive);
    }
}

TEST_F(PlayerAITest, TheReserveFollowsTheTwentySecondPeriods)
{
    // One reserve for each period of 20 s: 0 at first, 2 from second 20, 4 from second 40.
    PlayerAI& p = MakeAI(2001, 1, {}, 10, [](Packet::PlayerPacket& e) { e.set_aienergyremain("0 2 4"); });
    PlayerAI& empty = MakeAI(2002, 1, {});
    // The empty piece between the two blanks and the piece that is no number are dropped, which
    // leaves 1 and 3.
    PlayerAI& repaired = MakeAI(2003, 1, {}, 10, [](Packet::PlayerPacket& e) { e.set_aienergyremain("1  x 3"); });
    EXPECT_EQ(repaired.m_aiEnergyRemain, (std::vector<std::int32_t>{1, 3}));
    // The raw values one step below 20 s and 40 s pin the change to the exact boundary. At 500 s
    // the period number is far past the list, and the last entry goes on applying.
    const std::pair<std::int64_t, std::int32_t> at[] = {
        {0, 0}, {20 * 4096 - 1, 0}, {20 * 4096, 2}, {40 * 4096 - 1, 2}, {40 * 4096, 4}, {500 * 4096, 4}};
    for (const auto& [raw, reserve] : at) {
        SCOPED_TRACE(raw);
        GameData::g_fixGameLogicTime = Fix64::FromRaw(raw);
        EXPECT_EQ(p.AiEnergyRemain(), reserve);
        EXPECT_EQ(empty.AiEnergyRemain(), 0);
    }
    // The loop has left the clock at 500 s, where the list gives 4; the deferred command adds its
    // 3.
    p.m_deferredCommands.emplace_back(100, 3, Packet::GameOpToClient());
    EXPECT_EQ(p.AiEnergyRemain(), 7) << "a deferred command keeps its energy back too";
}

TEST_F(PlayerAITest, APlacementIsHeldForTheDrawnFramesThenWrittenAndPlacedInThatFrame)
{
    Rules(Rule("[101]"));
    PlayerAI& p = MakeAI(2001, 1, {101, 102, 103, 104});
    const int held = StepUntil(p, Holds);
    ASSERT_GT(held, 0);
    // After a step the clock already stands at the next frame, so the time at which the hold was
    // decided is one frame length earlier. The same correction is made for the write below.
    const Fix64 holdStart = GameData::g_fixGameLogicTime - GameData::g_fixFrameLen;
    const Fix64 hold = p.m_fixNextPlaceCard - holdStart;
    // The player was made with the default hold range of 15 to 30 frames: the lower end can be
    // drawn, the upper one cannot.
    EXPECT_GE(hold, Fix64(15) * GameData::g_fixFrameLen);
    EXPECT_LT(hold, Fix64(30) * GameData::g_fixFrameLen);
    EXPECT_EQ(p.m_aiNextPlaceCardType, AINextPlaceCardType::Select);
    EXPECT_TRUE(p.HandleCard()) << "the base player took the bit";
    int frames = 0;
    // The predicate also checks each frame on the way: the operation carries either the hold bit
    // or the card, so a gap in the hold fails even if the card is written later.
    const int written = StepUntil(p, [&](const Packet::GameOpToClient& op) {
        ++frames;
        EXPECT_TRUE(op.cardid() > 0 || Holds(op)) << "the hold continues until the card is written";
        return op.cardid() > 0;
    });
    ASSERT_GT(written, 0);
    // One frame wider at the lower end than the shortest hold of 15, and the upper end takes in 30
    // itself.
    EXPECT_GE(written, 14);
    EXPECT_LE(written, 30);
    const Packet::GameOpToClient& op = *p.m_lastOpt;
    EXPECT_EQ(op.cardid(), 101);
    EXPECT_FALSE(Holds(op));
    EXPECT_EQ(op.placecardx(), 0) << "no placement row: the point (0, 0)";
    EXPECT_EQ(map->placed, (std::vector<std::int32_t>{101})) << "placed in the frame that carries it";
    EXPECT_FALSE(p.HandleCard());
    const Fix64 writtenAt = GameData::g_fixGameLogicTime - GameData::g_fixFrameLen;
    EXPECT_EQ(p.m_fixNextPlaceCard, writtenAt + p.AiTime()) << "one decision spacing after a placement";
    // The trace begins with the frame number, which depends on the drawn hold, so the comparison
    // starts at the dash. A pass that writes the card ends in C#, one that starts a hold ends in
    // D#.
    EXPECT_EQ(p.AIPlaceCardDebugText.substr(p.AIPlaceCardDebugText.find('-')), "-23456789ABC#");
}

TEST_F(PlayerAITest, TheCardPassWaitsOrStopsWhereTheRulesSay)
{
    struct Case {
        const char* name;
        std::string rules;
        std::int32_t energy;
        Fix64 inHandFor; // 0: since the start
        const char* trace;
        bool waited;
    };
    // The trace shows how far a pass came: up to 6 when no rule yields a card, up to 7 when the
    // chosen card is too new in the hand, and up to D# when a hold begins. In the -1 case the
    // second rule would match card 101 but is not reached. The rule asking for 11 energy fails
    // with 10 in store.
    const Case cases[] = {
        {"a card 1.9 s in the hand waits", Rule("[101]"), 10, Fix64(1.9F), "-234567", true},
        {"a card 2 s in the hand is held", Rule("[101]"), 10, Fix64(2), "-23456789ABD#", false},
        {"card list -1 stops the rule scan", Rule("[-1]") + "," + Rule("[101]"), 10, Fix64::Zero, "-23456", true},
        {"a rule's own energy", Rule("[101]", 11), 10, Fix64::Zero, "-23456", true},
        {"energy below the cheapest hand card", Rule("[]"), 0, Fix64::Zero, "-23456", true},
        {"no rule matches the hand", Rule("[301]"), 10, Fix64::Zero, "-23456", true},
    };
    std::int32_t id = 2001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules live in the singleton, so those of the case before have to go first.
        AIManager::Instance().Clear();
        Rules(c.rules);
        PlayerAI& p = MakeAI(id++, 1, {101, 102, 103, 104}, c.energy);
        FillHands();
        // Filling the hand runs whole frames, in which the player may already have decided or
        // begun a hold. Both fields are reset so that the direct call below starts a fresh
        // decision.
        p.m_fixNextPlaceCard = Fix64::Zero;
        p.m_bHandleCard = false;
        GameData::g_fixGameLogicTime = Fix64(10);
        // The list time is the moment the card entered the hand: with the clock at 10, 1.9 s in
        // the hand means entered at 8.1. Zero stands for a card held for the full ten seconds.
        for (const auto& card : p.m_cardsInHands.m_listAllCard)
            card->m_fInListTime = c.inHandFor == Fix64::Zero ? Fix64::Zero : Fix64(10) - c.inHandFor;
        Packet::GameOpToClient op;
        p.placeCardAI(op);
        const std::string& text = p.AIPlaceCardDebugText;
        EXPECT_EQ(text.substr(text.find('-')), c.trace);
        EXPECT_EQ(op.cardid(), 0);
        // Starting a hold sets the bit without naming a card, so the card id is 0 in both outcomes
        // and the bit tells them apart.
        EXPECT_EQ(Holds(op), !c.waited);
        if (c.waited) {
            EXPECT_EQ(p.m_fixNextPlaceCard, Fix64(10) + p.AiTime());
        }
        GameData::g_troopManager->Clear();
        // Without this the next case would make its player and fill its hand with the clock still
        // at 10.
        GameData::g_fixGameLogicTime = Fix64::Zero;
    }
}

TEST_F(PlayerAITest, EachCardPassWritesItsTraceAfresh)
{
    Rules(Rule("[101]"));
    PlayerAI& p = MakeAI(2001, 1, {101, 102, 103, 104}, 10);
    FillHands();
    GameData::g_fixGameLogicTime = Fix64(10);
    // Runs one card pass outside the frame loop, with a chosen frame number and no hold pending.
    // The text is returned as a copy, so a later pass cannot change an earlier result.
    const auto pass = [&](std::int32_t frame) {
        GameData::g_uGameLogicFrame = frame;
        p.m_fixNextPlaceCard = Fix64::Zero;
        p.m_bHandleCard = false;
        Packet::GameOpToClient op;
        p.placeCardAI(op);
        return p.AIPlaceCardDebugText;
    };
    EXPECT_EQ(pass(1234567), "1234567-23456789ABD#");
    // A shorter pass in a frame of fewer digits leaves nothing of the longer one.
    p.Energy(0);
    // Without energy the pass ends at 6. The first text had 20 characters and this one has 7, so
    // anything left over from it would show at the end.
    EXPECT_EQ(pass(8), "8-23456");
    GameData::g_troopManager->Clear();
    GameData::g_fixGameLogicTime = Fix64::Zero;
}

// A map of 24 by 16 cells of one unit centred on the origin (it ends at
// z = 8), with a rock of 2 by 2 cells at x -6 to -4, z 3 to 5 (rows[0] is
// the low-z edge), and the computer hero at (-5, 0, 0).
const std::vector<std::string> kPlaceRows = [] {
    // The low corner of the map is (-12, -8). Row 11 therefore starts at z = -8 + 11 = 3 and
    // column 6 at x = -12 + 6 = -6, which puts the rock where the comment above says.
    std::vector<std::string> rows(16, std::string(24, '.'));
    for (const int y : {11, 12})
        for (const int x : {6, 7})
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}();

class PlayerAIPlacePointTest : public AIFixture {
protected:
    // The rows go through the base constructor, so they are handed over before SetUp runs.
    PlayerAIPlacePointTest() : AIFixture(kPlaceRows) {}
};

// The point a computer player writes passes a person's placement check: on
// the map, on a walkable cell, within 10 of its live hero. A refused point
// moves to the nearest allowed cell centre; with none, the card is held back.
TEST_F(PlayerAIPlacePointTest, TheWrittenPointIsOneAPersonMayPlaceOn)
{
    // Guards the table below: two of its cases need this point to be blocked. It falls in column 6
    // and row 11.
    ASSERT_FALSE(PathRequestManager::CheckWalkable(FixVector3(Fix64(-5.3F), Fix64::Zero, Fix64(3.6F)))) << "the rock";
    struct Case {
        const char* name;
        float x, z;
        bool ontoCell;
        bool written;
        float wantX, wantZ;
        bool heroKilled = false;
    };
    // An allowed point is kept as it is, not moved to its cell's centre. For the rock, (-5.5, 2.5)
    // is about 1.1 away and the next best centre, (-6.5, 3.5), about 1.2. For the reach, the
    // centre at x = 4.5 is about 9.5 from the hero, while x = 5.5 would be over 10. Centres at z
    // -0.5 and 0.5 are equally near there, and the lower one is taken.
    const Case cases[] = {
        {"a walkable cell: as chosen", -4.3F, 2.4F, true, true, -4.3F, 2.4F},
        {"a rock: the nearest walkable cell centre", -5.3F, 3.6F, true, true, -5.5F, 2.5F},
        {"beyond the map's edge: the nearest cell on it", -4.2F, 9.87F, true, true, -4.5F, 7.5F},
        {"beyond the hero's reach of 10: the nearest cell within it", 9.0F, 0.0F, true, true, 4.5F, -0.5F},
        {"into an arsenal tower: only the permit", -5.3F, 3.6F, false, true, -5.3F, 3.6F},
        {"into an arsenal tower out of reach: held, not moved", 9.0F, 0.0F, false, false, 0, 0},
        {"without a live hero nothing is allowed: held", -4.3F, 2.4F, true, false, 0, 0, true},
    };
    PlayerAI& p = MakeAI(2001, 1, {101});
    StepEmpty();
    ASSERT_TRUE(p.m_hero);
    // The expected points in the table are worked out from this position, above all those limited
    // by the reach of 10.
    ASSERT_EQ(p.m_hero->m_fixv3LogicPosition, FixVector3(Fix64(-5), Fix64::Zero, Fix64::Zero));
    ASSERT_FALSE(p.m_cardsInHands.m_listAllCard.empty());
    const CardData& card = *p.m_cardsInHands.m_listAllCard.front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.m_hero->m_bKilled = c.heroKilled;
        // The state at the end of a hold: the bit is set and the time is up, so the call has to
        // settle the card at once instead of holding on.
        p.m_bHandleCard = true;
        p.m_fixNextPlaceCard = Fix64::Zero;
        Packet::GameOpToClient op;
        op.set_command(Packet::HandleCard);
        EXPECT_EQ(p.HoldOrPlace(card, Fix64(c.x), Fix64(c.z), op, false, c.ontoCell), c.written);
        EXPECT_EQ((op.command() & Packet::HandleCard) != 0, false) << "written or held back, the hold ends";
        // A card held back costs the same decision spacing as one that is written.
        EXPECT_EQ(p.m_fixNextPlaceCard, GameData::g_fixGameLogicTime + p.AiTime());
        if (!c.written) {
            EXPECT_EQ(op.cardid(), 0);
            continue;
        }
        EXPECT_EQ(op.cardid(), 101);
        // The operation carries raw fixed-point values, and its y field holds the z coordinate of
        // the map.
        EXPECT_EQ(Fix64::FromRaw(op.placecardx()), Fix64(c.wantX));
        EXPECT_EQ(Fix64::FromRaw(op.placecardy()), Fix64(c.wantZ));
    }
}

TEST_F(PlayerAITest, AnEmptyDeckAndAShortHandDrawAHandOfMagicChanges)
{
    // The drawer's two cards both reach the hand, which leaves its deck empty and its hand short.
    // The changer ends up with four magic cards in the hand and two in the deck.
    PlayerAI& drawer = MakeAI(2001, 1, {101, 102});
    PlayerAI& changer = MakeAI(2002, 2, {301, 301, 301, 301, 301, 301});
    FillHands();
    // With as many change chances left as its single enemy, the changer keeps its hand.
    changer.m_fixNextPlaceCard = Fix64::Zero;
    StepEmpty();
    EXPECT_EQ(changer.m_lastOpt->changecard(), 0);
    EXPECT_EQ(changer.m_nChangeCardTimes, 0);
    // With the enemy's chances used up, the changer has more left than the enemy, and that is what
    // now lets it change.
    drawer.m_nChangeCardTimes = drawer.m_nMaxChangeCardTimes;
    drawer.m_fixNextPlaceCard = Fix64::Zero;
    changer.m_fixNextPlaceCard = Fix64::Zero;
    StepEmpty();
    ASSERT_TRUE(drawer.m_lastOpt);
    // The value 2 asks for a draw and 1 for a change. The drawer's trace stops at its first mark,
    // because the draw ends the pass before any rule is looked at.
    EXPECT_EQ(drawer.m_lastOpt->changecard(), 2);
    EXPECT_EQ(drawer.AIPlaceCardDebugText.substr(drawer.AIPlaceCardDebugText.find('-')), "-2");
    ASSERT_TRUE(changer.m_lastOpt);
    EXPECT_EQ(changer.m_lastOpt->changecard(), 1);
    EXPECT_EQ(changer.m_nChangeCardTimes, 1);
    // Still four in the hand and two in the deck: a change swaps cards and does not add any.
    EXPECT_EQ(changer.m_cardsInHands.GetNormalCardCount(), 4);
    EXPECT_EQ(changer.getDecksCount(), 2);
    // The chance is used: the magic hand is no longer changed.
    changer.m_fixNextPlaceCard = Fix64::Zero;
    StepEmpty();
    EXPECT_EQ(changer.m_lastOpt->changecard(), 0);
}

TEST_F(PlayerAITest, AChangeWithoutChancesOnlyMovesTheChosenDeckCardToTheTop)
{
    PlayerAI& p = MakeAI(2001, 1, {101, 102, 103, 104, 201, 301});
    FillHands();
    ASSERT_EQ(p.getDecksCount(), 2);
    // No chance is left from here on, so the call returns nullptr and the count stays at its
    // maximum, yet the chosen card still moves to the front of the deck.
    p.m_nChangeCardTimes = p.m_nMaxChangeCardTimes;
    const std::vector<std::int32_t> ids{301};
    EXPECT_EQ(p.ChangeCard(0, 0, &ids, nullptr), nullptr);
    EXPECT_EQ(p.m_listDecks.front()->m_cardBase->m_nCardId, 301);
    EXPECT_EQ(p.m_nChangeCardTimes, p.m_nMaxChangeCardTimes);
}

TEST_F(PlayerAITest, AChangePutsTheChosenCardIntoTheHandAndKeepsEveryCard)
{
    PlayerAI& p = MakeAI(2001, 1, {101, 102, 103, 104, 201, 301});
    FillHands();
    const std::vector<std::int32_t> ids{201};
    const std::shared_ptr<CardData> chosen = p.ChangeCard(0, 0, &ids, nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->m_cardBase->m_nCardId, 201);
    EXPECT_TRUE(p.m_cardsInHands.Contains(*chosen));
    EXPECT_EQ(p.m_nChangeCardTimes, 1);
    // Hand and deck are gathered and sorted, because a change may reorder both. Equal lists then
    // mean that no card was lost or doubled.
    std::vector<std::int32_t> all;
    for (const auto& c : p.m_cardsInHands.m_listNormalCard)
        all.push_back(c->m_cardBase->m_nCardId);
    for (const auto& c : p.m_listDecks)
        all.push_back(c->m_cardBase->m_nCardId);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::int32_t>{101, 102, 103, 104, 201, 301}));
}

TEST_F(PlayerAITest, TheCardPicksFollowTheOrderListBeforeDrawing)
{
    PlayerAI& p = MakeAI(2001, 1, {103, 104, 201, 301, 101, 102});
    FillHands();
    // The seed is static and shared, so one draw too many would shift each later random result in
    // the battle. Comparing it shows whether a call has drawn.
    const std::uint64_t seed = LockStep::SRandom::randSeed;
    // The first four cards are in the hand and the deck is 101, 102. Card 102 wins from index 1
    // because it comes first in the order list, although 101 lies nearer the top.
    const std::vector<std::int32_t> orders{102, 101};
    const auto picked = p.AIGetCardFromDecks(0, 0, nullptr, &orders);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->data->m_cardBase->m_nCardId, 102);
    EXPECT_EQ(picked->index, 1);
    EXPECT_EQ(LockStep::SRandom::randSeed, seed) << "an order match draws nothing";
    const std::vector<std::int32_t> only{104};
    EXPECT_EQ(p.AIGetCardFromNormal(0, 0, &only, nullptr)->m_cardBase->m_nCardId, 104);
    EXPECT_EQ(LockStep::SRandom::randSeed, seed) << "one candidate draws nothing";
    // Without filters all four hand cards are candidates, so this pick has to draw.
    EXPECT_NE(p.AIGetCardFromNormal(0, 0, nullptr, nullptr), nullptr);
    EXPECT_NE(LockStep::SRandom::randSeed, seed) << "a random pick draws once";
    const std::vector<std::int32_t> absent{999};
    EXPECT_EQ(p.AIGetCardFromNormal(0, 0, &absent, nullptr), nullptr);
}

TEST_F(PlayerAITest, TheMapsStopLeavesOnlyTheHoldBitAndAFrameRecordEntryHasNoEffect)
{
    Rules(Rule("[101]"));
    PlayerAI& p = MakeAI(2001, 1, {101, 102, 103, 104});
    ASSERT_GT(StepUntil(p, Holds), 0);
    aiMap->stop = true;
    // The held card is due at once, so in the 40 frames below nothing but the map's stop keeps it
    // from being written.
    p.m_fixNextPlaceCard = Fix64::Zero;
    for (int i = 0; i < 40; ++i) {
        StepEmpty();
        ASSERT_TRUE(p.m_lastOpt);
        EXPECT_EQ(p.m_lastOpt->cardid(), 0);
        EXPECT_TRUE(Holds(*p.m_lastOpt));
    }
    aiMap->stop = false;
    // An entry of the frame record for the computer player's id is ignored.
    const std::vector<Packet::GameOpToClient> ops{
        BattleTest::PlaceOp(2001, *p.m_cardsInHands.m_listNormalCard[1], Fix64(1), Fix64(1))};
    // Puts the player's own next decision far off, so a placed card could come from the record
    // entry alone.
    p.m_fixNextPlaceCard = Fix64(10000);
    Step(&ops);
    EXPECT_TRUE(map->placed.empty());
}

TEST_F(PlayerAITest, MoveOrdersAreWalkedOneAfterTheOther)
{
    PlayerAI& p = MakeAI(2001, 1, {});
    StepEmpty();
    UnitHero& hero = *p.m_hero;
    // The hero goes one unit along x to a, then one unit along z to b. The second order for b
    // checks that arriving does not clear every order for the same point.
    const FixVector3 a = hero.m_fixv3LogicPosition + FixVector3{Fix64::One, Fix64::Zero, Fix64::Zero};
    const FixVector3 b = a + FixVector3{Fix64::Zero, Fix64::Zero, Fix64::One};
    p.AddOperator(std::make_shared<AIOperator::Move>(a));
    p.AddOperator(std::make_shared<AIOperator::Move>(b));
    p.AddLastOperator(std::make_shared<AIOperator::Move>(b));
    int frames = 0;
    // The list shrinks from three to two in the frame that reaches a, so the hero's position right
    // after the loop is the point of arrival. The frame count runs on into the second loop and
    // bounds both.
    while (p.AiOperatorList().size() == 3 && ++frames < 100)
        StepEmpty();
    // Arrival means coming within the threshold, not standing on the exact point.
    EXPECT_LE(FixVector3::Distance(hero.m_fixv3LogicPosition, a), GameData::g_fixMoveCompletedThreshold);
    ASSERT_EQ(p.AiOperatorList().size(), 2U);
    while (p.AiOperatorList().size() == 2 && ++frames < 200)
        StepEmpty();
    EXPECT_EQ(p.AiOperatorList().size(), 1U) << "reaching a point removes only the first order of it";
    EXPECT_EQ(p.FirstOperator()->MoveTarget(), b);
}

TEST_F(PlayerAITest, AnOrderInFrontClearsTheStateAndAnIdleOrderKeepsTheHeroStill)
{
    PlayerAI& p = MakeAI(2001, 1, {});
    Make(BattleTest::Entry(2002, 2, 2, {}));
    StepEmpty();
    // The goal is so far off that the state cannot have ended by arriving; it is the new order
    // that stops it.
    auto move = std::make_shared<AIStateMoveTo>(p, FixVector3{Fix64(30), Fix64::Zero, Fix64::Zero});
    p.GetAIStateManager()->SetCurrentAiState(move);
    p.AddFirstOperator(std::make_shared<AIOperator::Idle>());
    EXPECT_TRUE(move->Stopped());
    EXPECT_EQ(p.GetAIStateManager()->CurrentAiState(), nullptr);
    const FixVector3 before = p.m_hero->m_fixv3LogicPosition;
    // The enemy made above is there to be chased during all ten frames, so standing still is the
    // work of the idle order.
    for (int i = 0; i < 10; ++i)
        StepEmpty();
    EXPECT_EQ(p.m_hero->m_fixv3LogicPosition, before) << "no chase while an idle order is first";
    p.RemoveFirstOprator();
    StepEmpty();
    ASSERT_NE(p.m_lockTarget, nullptr) << "the nearest enemy is the lock target";
    EXPECT_NE(p.m_hero->m_fixv3LogicPosition, before);
}

TEST_F(PlayerAITest, ExclusionsExpireAtTheirFrame)
{
    BattleUnitObject unit;
    AIExcludeUnitsManager::AddUnit(&unit, 10);
    // The second call for the same unit moves its expiry from 10 to 20 instead of adding a record:
    // frame 19 still finds the unit, and frame 20, the expiry itself, does not.
    AIExcludeUnitsManager::AddUnit(&unit, 20);
    EXPECT_EQ(AIExcludeUnitsManager::List().size(), 1U) << "one record per unit";
    EXPECT_TRUE(AIExcludeUnitsManager::CheckExistUnit(&unit, 19));
    EXPECT_FALSE(AIExcludeUnitsManager::CheckExistUnit(&unit, 20));
    EXPECT_TRUE(AIExcludeUnitsManager::List().empty()) << "removed by the first check after expiry";
    AIExcludeUnitsManager::AddUnit(&unit, 5);
    ResetBattle(Packet::ROOM_SINGLE);
    EXPECT_TRUE(AIExcludeUnitsManager::List().empty()) << "a battle's reset drops its records";
}

TEST_F(PlayerAITest, QueriesOfTheBehaviourStates)
{
    PlayerAI& p = MakeAI(2001, 1, {301, 301, 301, 301, 101});
    p.m_nChangeCardTimes = p.m_nMaxChangeCardTimes; // keeps the magic hand
    Player& enemy = Make(BattleTest::Entry(2002, 2, 2, {}));
    FillHands();
    p.m_fixNextPlaceCard = Fix64::Zero;
    EXPECT_FALSE(p.CheckHeroHurtInFrames2()) << "empty hurt tables";
    GameData::g_listAIHeroHurt2 = {AIHeroHurt(Fix64(100), Fix64::Zero)};
    EXPECT_TRUE(p.CheckHeroHurtInFrames2()) << "full health matches limit 100";
    GameData::g_listAIHeroHurt2.clear();
    // The hand holds the four 301 magic cards; the unit card 101 is still in the deck and does not
    // count.
    EXPECT_EQ(p.GetUnitCardAmount(), 0);

    // No threat: quarter 0, three steps of (a, b) out.
    const FixVector3 hero = p.m_hero->m_fixv3LogicPosition;
    // The method draws its two factors itself. They are drawn here first, x before z, and the seed
    // is put back, so that the method gets the same pair and the expected point can be worked out
    // exactly.
    const std::uint64_t seed = LockStep::SRandom::randSeed;
    const Fix64 a = LockStep::SRandom::Range(Fix64::One, Fix64::Two);
    const Fix64 b = LockStep::SRandom::Range(Fix64::One, Fix64::Two);
    LockStep::SRandom::randSeed = seed;
    EXPECT_EQ(p.GetAvoidPointFromMultiAttacker(3), (FixVector3{hero.x + Fix64(3) * a, hero.y, hero.z + Fix64(3) * b}));

    const FixVector3 avoid = p.GetAvoidPoint(*enemy.m_hero, Fix64(2));
    // Infinity is the answer for no point found, so it is ruled out before the distance is
    // measured.
    ASSERT_NE(avoid, FixVector3::Infinity);
    EXPECT_GT(FixVector3::Distance(avoid, enemy.m_hero->m_fixv3LogicPosition), Fix64(2));

    // A hand of magic cards only, full, with a deck: the tower is given up.
    BattleUnitObject tower;
    Player treasure(0, 0);
    tower.m_player = &treasure;
    // True tells the caller that nothing more is to be done at this tower, whether it is given up
    // or has changed sides.
    EXPECT_TRUE(p.PlaceCardInArsenalTower(tower));
    Player other(7, 0);
    tower.m_player = &other;
    EXPECT_TRUE(p.PlaceCardInArsenalTower(tower)) << "a tower no longer of the treasure side needs nothing";
}

} // namespace

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::Fix64;
using LockStep::FixVector3;

class PlayerAIChaseTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        // Set after the base has done its own setup and before a test makes a player, so the
        // players are made under this game type.
        GameData::g_GameType.store(Packet::ROOM_3V3);
    }
};

TEST_F(PlayerAIChaseTest, AnInvisibleLockTargetIsNotChasedAndTheNoTargetBuildersAreAsked)
{
    ScriptedBuilder noTarget;
    aiMap->buildersNoTarget = {&noTarget};
    PlayerAI& p = MakeAI(2001, 1, {});
    Player& enemy = Make(BattleTest::Entry(2002, 2, 2, {}));
    // In this frame the enemy is visible and becomes the lock target, so the builders for the case
    // without a target are not asked yet.
    StepEmpty();
    ASSERT_EQ(p.m_lockTarget, enemy.m_hero.get());
    // The status is raised by 1 here and lowered by 1 below, which makes the enemy visible again.
    // A single frame lies in between, hence the count of 1.
    enemy.m_hero->setStatus(Status::Invisible, 1);
    const FixVector3 before = p.m_hero->m_fixv3LogicPosition;
    StepEmpty();
    EXPECT_EQ(p.m_hero->m_fixv3LogicPosition, before);
    EXPECT_EQ(noTarget.asked, 1);
    enemy.m_hero->setStatus(Status::Invisible, -1);
    StepEmpty();
    EXPECT_NE(p.m_hero->m_fixv3LogicPosition, before) << "visible again: the chase goes on";
}

TEST_F(PlayerAIChaseTest, AFarProtectTargetIsChasedToThreeAndDroppedOnArrival)
{
    PlayerAI& p = MakeAI(2001, 1, {});
    StepEmpty();
    BattleUnitObject& hero = *p.m_hero;
    BattleUnitObject near;
    // 5 away is within the placement reach and 8, used for the second target, is beyond it; that
    // alone decides whether the hero sets out.
    near.m_fixv3LogicPosition = hero.m_fixv3LogicPosition + FixVector3{Fix64(5), Fix64::Zero, Fix64::Zero};
    p.ProtectTarget(&near);
    const FixVector3 before = hero.m_fixv3LogicPosition;
    StepEmpty();
    EXPECT_EQ(p.m_lockTarget, nullptr) << "no farther than the placement reach: not chased";
    EXPECT_EQ(hero.m_fixv3LogicPosition, before);
    BattleUnitObject far;
    far.m_fixv3LogicPosition = hero.m_fixv3LogicPosition + FixVector3{Fix64(8), Fix64::Zero, Fix64::Zero};
    p.ProtectTarget(&far);
    int frames = 0;
    while (frames < 200) {
        StepEmpty();
        ++frames;
        // The loop ends when the target is dropped, or after 200 frames. Should the target never
        // be taken up, it ends after one frame with a null target too, and the distance check
        // below then fails.
        if (p.m_lockTarget != &far)
            break;
    }
    EXPECT_EQ(p.m_lockTarget, nullptr) << "dropped on arrival";
    // Chased with threshold 3 in its first frame, then with the attack distance.
    EXPECT_LE(FixVector3::Distance(hero.m_fixv3LogicPosition, far.m_fixv3LogicPosition), hero.m_fixAttackDistance);
    EXPECT_LT(frames, 30);
}

TEST_F(PlayerAIChaseTest, WithoutAnyTargetTheHeroStands)
{
    PlayerAI& p = MakeAI(2001, 1, {});
    for (int i = 0; i < 5; ++i)
        StepEmpty();
    EXPECT_EQ(p.m_lockTarget, nullptr);
    EXPECT_EQ(p.m_hero->m_fixCurrentMoveSpeed, Fix64::Zero);
    ASSERT_TRUE(p.m_lastOpt);
    EXPECT_EQ(p.m_lastOpt->cardid(), 0);
}

TEST_F(PlayerAIChaseTest, OneAgainstOneWithAGroupAttachesTheRelationRowsToTheDeck)
{
    // The relation rows are attached while the player is made, so the game type and the table have
    // to be in place before MakeAI.
    GameData::g_GameType.store(Packet::ROOM_SINGLE);
    ASSERT_EQ(AIManager::Instance().Init4(R"({"5": [[101, 102, 1, 2], [103, 104, 0, 0], [201, 999, 0, 0]]})"),
              std::nullopt);
    PlayerAI& p = MakeAI(2001, 1, {101, 102, 101, 103}, 10, [](Packet::PlayerPacket& e) {
        e.set_aireload(1);
        e.set_airulerelation(5);
    });
    // No frame has been stepped, so all four cards are still in the deck list. Both copies of 101
    // get the row, and 102 gets none, because a row belongs to its first card and not to the
    // partner.
    for (const auto& card : p.m_listDecks) {
        SCOPED_TRACE(card->m_cardBase->m_nCardId);
        if (card->m_cardBase->m_nCardId == 101) {
            ASSERT_EQ(card->m_cardRelationList.size(), 1U);
            EXPECT_EQ(card->m_cardRelationList[0].RelationCardId, 102);
        } else {
            EXPECT_TRUE(card->m_cardRelationList.empty()) << "its partner (104, 999) is not in the deck";
        }
    }
    // Group 6 is not in the table, so the cards stay without relations although both cards of the
    // pair 101 and 102 are in the deck.
    PlayerAI& unknownRule = MakeAI(2002, 1, {101, 102}, 10, [](Packet::PlayerPacket& e) {
        e.set_aireload(1);
        e.set_airulerelation(6);
    });
    EXPECT_TRUE(unknownRule.m_listDecks[0]->m_cardRelationList.empty());
}

TEST_F(PlayerAIChaseTest, TheLongestStandingEnemyAndTheUnitThatComesFirst)
{
    PlayerAI& p = MakeAI(2001, 1, {});
    Player& enemy = Make(BattleTest::Entry(2002, 2, 2, {}));
    StepEmpty();
    // Adds a unit to the enemy's list with a chosen id, place and time lived. The id decides
    // whether the search considers it, the time lived which of several wins.
    const auto listedUnit = [&](std::int32_t id, Fix64 x, Fix64 lived) {
        auto row = std::make_shared<UnitBase>();
        row->m_id = id;
        row->m_unitBodyWidth = Fix64::One;
        auto u = std::make_shared<BattleUnitObject>();
        u->m_unitBase = row;
        u->m_fixv3LogicPosition = {x, Fix64::Zero, Fix64::Zero};
        u->m_fixActuallyDuration = lived;
        enemy.m_listUnits.push_back(u);
        return u.get();
    };
    GameData::g_listAILongestLimit = {700, 701};
    BattleUnitObject* young = listedUnit(700, Fix64(30), Fix64(1));
    // Both units stand at the same spot, so the 9 s lived against 1 s must decide. The threshold
    // comes back through the argument as the hero's attack distance.
    BattleUnitObject* old = listedUnit(701, Fix64(30), Fix64(9));
    static_cast<void>(young);
    Fix64 threshold;
    EXPECT_EQ(p.GetUnitPositionLongestTime(threshold), old);
    EXPECT_EQ(threshold, p.m_hero->m_fixAttackDistance);
    // Id 644 is not in the limit list and has lived no time at all, yet it comes before the unit
    // that has stood for 9 s.
    BattleUnitObject* first = listedUnit(644, Fix64(20), Fix64::Zero);
    EXPECT_EQ(p.GetUnitPositionLongestTime(threshold), first);
    // At distance 0 the preferred unit needs no walk, and the search returns nullptr instead of
    // falling back to the older unit.
    first->m_fixv3LogicPosition = p.m_hero->m_fixv3LogicPosition;
    EXPECT_EQ(p.GetUnitPositionLongestTime(threshold), nullptr) << "within the two body widths";
    // The list is global, so it is emptied rather than left filled for whatever runs next.
    GameData::g_listAILongestLimit.clear();
}

} // namespace

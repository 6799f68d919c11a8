// The counter-deck preparation before a one-against-one battle against a
// computer player of a rule group.

#include "AITestSupport.h"

#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/modes/ai/AICounterDeck.h"
#include "lockstep/SRandom.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using namespace HotFix_Common;
using namespace AITest;
using LockStep::SRandom;

// Runs the deck preparation on small decks and compares the resulting card ids in order. The
// fixture loads rules for two groups and builds a computer player whose card 101 is meant against
// 102. The tests then call the preparation directly, or through the base map's set-up, and look at
// the deck orders, the shared pairing, the random seed and the bound notification.
std::vector<std::int32_t> Ids(std::span<const std::shared_ptr<CardData>> deck)
{
    std::vector<std::int32_t> ids;
    for (const auto& c : deck)
        ids.push_back(c->m_cardBase->m_nCardId);
    return ids;
}

class AICounterDeckTest : public AIFixture {
protected:
    // The rules nest by group, the human's race, the computer player's race and the countered
    // card. Each answer lists its card, target distance, position type and place type, so [101, 1,
    // 2, 3] becomes a pairing with the values 1, 2 and 3.
    void SetUp() override
    {
        AIFixture::SetUp();
        GameData::g_GameType.store(Packet::ROOM_SINGLE);
        // Group 5: against race 2, a race-1 computer player answers 102 with 101.
        ASSERT_EQ(AIManager::Instance().Init3(R"({"5": {"2": {"1": {"102": [[101, 1, 2, 3]]}}},
                                                   "6": {"3": {"1": {"102": [[101, 0, 0, 1]]}}}})"),
                  std::nullopt);
    }
    // The computer player of `group` with deck `cards`, its card 101 meant against 102.
    PlayerAI& AI(std::int32_t group, const std::vector<std::int32_t>& cards)
    {
        return MakeAI(2001, 1, cards, 10, [&](Packet::PlayerPacket& e) {
            e.set_aireload(group);
            // The card is looked up by id because its place differs between the tests' decks; a
            // deck without 101 simply gets no link.
            for (int i = 0; i < e.cards_size(); ++i)
                if (e.cards(i).cardid() == 101)
                    e.mutable_cards(i)->set_against(102);
        });
    }
};

TEST_F(AICounterDeckTest, ACounteredSoldierLeadsBothDecksAndTheUnlinkedCardsFollowReversed)
{
    PlayerAI& ai = AI(5, {103, 101, 201});
    Player& human = Make(BattleTest::Entry(2002, 2, 2, {301, 102}));
    ASSERT_TRUE(AICounterDeck::Applies(ai));
    const std::uint64_t seed = SRandom::randSeed;
    // Only 102 is countered, so it moves ahead of 301. Its answer 101 leads the computer player's
    // deck, and the rest, 103 and 201, follow in reverse as 201, 103.
    AICounterDeck::Prepare(ai, human);
    EXPECT_EQ(Ids(human.m_listDecks), (std::vector<std::int32_t>{102, 301}));
    EXPECT_EQ(Ids(ai.m_listDecks), (std::vector<std::int32_t>{101, 201, 103}));
    const auto& pairing = human.m_listDecks[0]->m_againstCardDataInPlayer;
    ASSERT_TRUE(pairing);
    // Both cards must hold the same pairing object, the human's card on one side and the answer on
    // the other, so that a change made through one is seen through the other.
    EXPECT_EQ(ai.m_listDecks[0]->m_againstCardDataInAI, pairing);
    EXPECT_EQ(pairing->m_targetDistance, 1);
    EXPECT_EQ(pairing->m_targetPositionType, 2);
    EXPECT_EQ(pairing->m_placeType, 3);
    EXPECT_EQ(SRandom::randSeed, seed) << "no opening candidate: no draw";
    ASSERT_TRUE(human.OnRefreshPlaceCardsToAgainstList);
}

TEST_F(AICounterDeckTest, WithoutRulesTheDecksStayAndTheNotificationIsBound)
{
    // Group 7 has no rules at all, so even the reversal of unlinked cards is left out. The
    // notification is bound all the same.
    PlayerAI& ai = AI(7, {103, 101});
    Player& human = Make(BattleTest::Entry(2002, 2, 2, {301, 102}));
    AICounterDeck::Prepare(ai, human);
    EXPECT_EQ(Ids(human.m_listDecks), (std::vector<std::int32_t>{301, 102}));
    EXPECT_EQ(Ids(ai.m_listDecks), (std::vector<std::int32_t>{103, 101}));
    EXPECT_TRUE(human.OnRefreshPlaceCardsToAgainstList);
    EXPECT_FALSE(AICounterDeck::Applies(AI(0, {})));
    GameData::g_GameType.store(Packet::ROOM_3V3);
    EXPECT_FALSE(AICounterDeck::Applies(ai));
}

// The base map's set-up after the players exist runs the preparation in a
// one-against-one room for a computer player of a group, and only then.
TEST_F(AICounterDeckTest, TheBaseMapsSetUpPreparesTheDecksWhereItApplies)
{
    struct Case {
        const char* name;
        Packet::RoomType room;
        std::int32_t group;
        bool prepared;
    };
    const Case cases[] = {
        {"one against one, group 5", Packet::ROOM_SINGLE, 5, true},
        {"no group", Packet::ROOM_SINGLE, 0, false},
        {"another room", Packet::ROOM_2V2, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The players of the previous case are removed first, otherwise the map would find more
        // than one of each.
        GameData::g_troopManager->Clear();
        GameData::g_GameType.store(c.room);
        PlayerAI& ai = AI(c.group, {103, 101, 201});
        Player& human = Make(BattleTest::Entry(2002, 2, 2, {301, 102}));
        aiMap->OnBattleInited();
        // The map records both players in every case; only the preparation depends on the room and
        // the group.
        EXPECT_EQ(aiMap->ai, &ai);
        EXPECT_EQ(aiMap->player, &human);
        EXPECT_EQ(static_cast<bool>(human.OnRefreshPlaceCardsToAgainstList), c.prepared);
        const std::vector<std::int32_t> humanDeck =
            c.prepared ? std::vector<std::int32_t>{102, 301} : std::vector<std::int32_t>{301, 102};
        EXPECT_EQ(Ids(human.m_listDecks), humanDeck);
        EXPECT_EQ(Ids(ai.m_listDecks).front(), c.prepared ? 101 : 103);
    }
}

TEST_F(AICounterDeckTest, OfTwoOpeningCandidatesTheFirstIsAlwaysChosen)
{
    // Group 6 has rules, but none against race 2: no pairing, only the orders.
    PlayerAI& ai = AI(6, {101});
    Player& human = Make(BattleTest::Entry(2002, 2, 2, {102}));
    const auto opener = [](std::int32_t id) {
        return std::make_shared<CardData>(
            0,
            std::make_shared<const CardBase>("[" + std::to_string(id) +
                                             R"(, 0, 1, 0, 0, 2, 0, 0, "", 1, 128, 0, [], "", ""])"),
            1, 0);
    };
    ai.m_listDecks.push_back(opener(9001));
    ai.m_listDecks.push_back(opener(9002));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ai.m_listDecks = {ai.m_listDecks[0], ai.m_listDecks[1], ai.m_listDecks[2]};
        // Each run must start from 101, 9001, 9002. Starting from the previous result 9002, 9001,
        // 101, the reversal would make 9001 the first candidate and the expected order would not
        // hold.
        std::stable_sort(ai.m_listDecks.begin(), ai.m_listDecks.end(), [](const auto& a, const auto& b) {
            return a->m_cardBase->m_nCardId < b->m_cardBase->m_nCardId;
        });
        // Moves the random state on before each run, so an order that depended on the seed could
        // differ between the runs.
        static_cast<void>(SRandom::Next());
        AICounterDeck::Prepare(ai, human);
        // Reversed unlinked order 9002, 9001, 101; candidates 9002, 9001: always the first.
        EXPECT_EQ(Ids(ai.m_listDecks), (std::vector<std::int32_t>{9002, 9001, 101}));
    }
    ai.m_listDecks = {ai.m_listDecks[1], ai.m_listDecks[2]};
    // The deck 9001, 101 is reversed to 101, 9001, and the only candidate is then brought to the
    // front, which restores the order it started with.
    AICounterDeck::Prepare(ai, human);
    EXPECT_EQ(Ids(ai.m_listDecks), (std::vector<std::int32_t>{9001, 101})) << "one candidate leads";
}

} // namespace

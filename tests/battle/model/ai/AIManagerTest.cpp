// The four computer-player tables: good rows read field by field, and every
// kind of malformed file refused with a message naming table, row (or key)
// and column while the tables loaded before stay.

#include "ModelTestSupport.h"

#include "battle/model/ai/AIManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace HotFix_Common;
using LockStep::Fix64;

// [AI, id, conditions, catalog, sort, card ids, orders, position, change, energy, race, desc]
const char* kSelectRows = R"([
  [1, 10, [], 0, 0, [0, 0], [], 0, 0, 0, 0, "any"],
  [1, 11, [[0, 2, 1, 0, 0, 0, 2, 0.3, 0, 1.1, 1, 99, 0, 5]], 8, 16, [5, 0, 7], [7, 5], 1, 1, 3, 2, "orc"],
  [1, 12, "[[0, 1, 0, 0, 0, 0, 0, 0, 0, 0]]", 0, 0, [-1], [], 0, 0, 0, 1, "human"],
  [0, 20, [], 0, 0, [], [], 0, 0, 0, 0, "fallback"],
  "[2, 30, [], 0, 0, [], [], 0, 0, 0, 3, \"demon\"]"
])";
// Each row is card id, name and placement rules. A list may stand as a JSON array or as text
// holding one, and the rows mix both: card 301 gives its rules as text, and the second rule of
// card 101 gives its unit groups as text.
const char* kPlacementRows = R"([
  [101, "first", [[1, 2, 0, 0, "", 0, 0], [2, 1, 4, 6, "[[101, 102], []]", 2, 8]]],
  [101, "second", []],
  [301, "magic", "[[0, 2, 0, 0, [[103]], 1, 1]]"]
])";
// Four nested keys lead to a list of entries: group, race, the number passed first to
// getAgainstCardList, then card id. Group 4 holds everything below its race key as the text of an
// object, to cover parsing part way down.
const char* kTroopRows = R"({
  "3": {"1": {"2": {"101": [[102, 1, 2, 3], [104, 0, 0, 1]]}}},
  "4": {"2": "{\"1\": {\"201\": [[301, 2, 1, 0]]}}"}
})";
// Relation entries are card id, related card id, distance and position. Rule 7 is a plain array,
// rule 9 the text of one.
const char* kRelationRows = R"({"7": [[101, 102, 1, 8]], "9": "[[103, 104, 0, 0], [201, 301, 5, 10]]"})";

// All tests work on the one AIManager instance, which outlives each fixture object, so the tables
// are emptied on both sides of every test.
class AIManagerTest : public BattleTest::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ai.Clear();
    }
    void TearDown() override
    {
        // Emptied while the base fixture is still up, the reverse of the order in SetUp.
        ai.Clear();
        ModelTest::TearDown();
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, not
    // the test that called it. An Init function returns no value on success and the error message
    // on refusal.
    void LoadAll()
    {
        ASSERT_EQ(ai.Init1(kSelectRows), std::nullopt);
        ASSERT_EQ(ai.Init2(kPlacementRows), std::nullopt);
        ASSERT_EQ(ai.Init3(kTroopRows), std::nullopt);
        ASSERT_EQ(ai.Init4(kRelationRows), std::nullopt);
    }
    AIManager& ai = AIManager::Instance();
};

// Keeps the order of the rows, so comparing the ids checks the file order as well as the
// selection.
std::vector<std::int32_t> Ids(const std::vector<std::shared_ptr<AISelectCard>>& rows)
{
    std::vector<std::int32_t> ids;
    for (const auto& r : rows)
        ids.push_back(r->Id);
    return ids;
}

TEST_F(AIManagerTest, CardChoiceRowsAreReadByTypeRaceAndColumn)
{
    LoadAll();
    EXPECT_TRUE(ai.Inited());
    // Race 2 of type 1: the rows of race 0 and 2 in file order.
    EXPECT_EQ(Ids(ai.getAISelectCard(1, 2)), (std::vector<std::int32_t>{10, 11}));
    // Row 10 has race 0 and so fits every race; row 12 is the one of race 1, and its conditions
    // are given as text.
    EXPECT_EQ(Ids(ai.getAISelectCard(1, 1)), (std::vector<std::int32_t>{10, 12}));
    // A type without rows falls back on type 0.
    EXPECT_EQ(Ids(ai.getAISelectCard(5, 1)), (std::vector<std::int32_t>{20}));
    // The whole row of type 2 is a text element of the outer array and is still read as a row.
    EXPECT_EQ(Ids(ai.getAISelectCard(2, 3)), (std::vector<std::int32_t>{30}));

    // This list shares ownership of its rows, so the reference to the orc row below stays valid.
    const auto rows = ai.getAISelectCard(1, 2);
    EXPECT_TRUE(rows[0]->CardIds.empty()) << "[0, 0] means any card";
    const AISelectCard& orc = *rows[1];
    // The zero in [5, 0, 7] is dropped and the other ids keep their order.
    EXPECT_EQ(orc.CardIds, (std::vector<std::int32_t>{5, 7}));
    EXPECT_EQ(orc.Orders, (std::vector<std::int32_t>{7, 5}));
    EXPECT_EQ(orc.CardCatalog, 8);
    EXPECT_EQ(orc.CardSort, 16);
    EXPECT_EQ(orc.Position, 1);
    EXPECT_EQ(orc.ChangeCard, 1);
    EXPECT_EQ(orc.Energy, 3);
    EXPECT_EQ(orc.Desc, "orc");
    // An ASSERT, since the next line indexes the list.
    ASSERT_EQ(orc.aISelectConditions.size(), 1U);
    const auto& c = orc.aISelectConditions[0];
    EXPECT_EQ(c.Side, AISelectSide::Enemy);
    EXPECT_EQ(c.aISelectRange, AISelectRange::Unit);
    EXPECT_EQ(c.NumberSign, AISelectSign::GreaterEqual);
    EXPECT_EQ(c.Number.RawValue(), 1228) << "0.3 in single precision x 4096, truncated";
    // 1.1 x 4096 is 4505.6, so rounding instead of truncating would give 4506.
    EXPECT_EQ(c.Point.RawValue(), 4505);
    // Sign and effect id pairs follow the ten fixed columns of a condition: 1, 99, 0, 5 gives two
    // effects.
    ASSERT_EQ(c.Effects.size(), 2U);
    EXPECT_EQ(c.Effects[0].EffectSign, AIEffectSign::Exists);
    EXPECT_EQ(c.Effects[0].EffectId, 99);
    EXPECT_EQ(c.Effects[1].EffectSign, AIEffectSign::NotExists);
    EXPECT_EQ(c.Effects[1].EffectId, 5);
    // Only zeros are dropped from a card id list; -1 stays.
    EXPECT_EQ(ai.getAISelectCard(1, 1)[1]->CardIds, (std::vector<std::int32_t>{-1}));
}

// Loads the first table alone. The Clear in SetUp matters here: a type 0 row left from another
// test would be found as the fallback.
TEST_F(AIManagerTest, CardChoiceOfATypeWithoutRowsAndNoTypeZeroIsEmpty)
{
    ASSERT_EQ(ai.Init1(R"([[1, 10, [], 0, 0, [], [], 0, 0, 0, 0, ""]])"), std::nullopt);
    EXPECT_TRUE(ai.getAISelectCard(4, 1).empty());
}

TEST_F(AIManagerTest, PlacementCounterAndRelationRowsAreRead)
{
    LoadAll();
    const auto row = ai.getAIById(101);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cardName(), "first") << "the first row of a repeated card id is found";
    ASSERT_NE(row->unitBase(), nullptr);
    // The row is tied to the card table's entry for its own card id.
    EXPECT_EQ(row->unitBase()->m_id, 101);
    ASSERT_EQ(row->aiTargetList().size(), 2U);
    EXPECT_TRUE(row->aiTargetList()[0].targetUnit().empty()) << "an empty text gives no groups";
    const AITargetBase& second = row->aiTargetList()[1];
    EXPECT_EQ(second.target(), 1);
    EXPECT_EQ(second.targetArmor(), 4);
    EXPECT_EQ(second.targetState(), AITargetState::Hero);
    // The empty inner array stays as an empty group, unlike the empty text above, which gives no
    // groups at all.
    EXPECT_EQ(second.targetUnit(), (std::vector<std::vector<std::int32_t>>{{101, 102}, {}}));
    EXPECT_EQ(second.targetDistance(), AITargetDistance::Attack_Distance);
    EXPECT_EQ(second.position(), AITargetPositionType::Min_Enemy);
    EXPECT_EQ(ai.getAIById(301)->aiTargetList()[0].targetUnit(), (std::vector<std::vector<std::int32_t>>{{103}}));
    // Card 102 appears in the counter and relation tables but has no placement row, so the lookup
    // gives null.
    EXPECT_EQ(ai.getAIById(102), nullptr);

    const AIManager::RaceMap* group3 = ai.getGroupTroopChange(3);
    ASSERT_NE(group3, nullptr);
    const auto* entries = group3->at(RaceType::Human)->getAgainstCardList(2, 101);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 2U);
    // The entry [102, 1, 2, 3] has a different value in every column, so two swapped columns would
    // show.
    EXPECT_EQ((*entries)[0].CardId, 102);
    EXPECT_EQ((*entries)[0].distance, 1);
    EXPECT_EQ((*entries)[0].position, 2);
    EXPECT_EQ((*entries)[0].type, 3);
    EXPECT_EQ((*entries)[1].CardId, 104);
    // Under group 3 and race 1 the only key is 2, so 1 finds nothing; the next line has the right
    // key but an unknown card. Both give null, not an empty list.
    EXPECT_EQ(group3->at(RaceType::Human)->getAgainstCardList(1, 101), nullptr);
    EXPECT_EQ(group3->at(RaceType::Human)->getAgainstCardList(2, 999), nullptr);
    const auto* nested = ai.getGroupTroopChange(4)->at(RaceType::Orc)->getAgainstCardList(1, 201);
    ASSERT_NE(nested, nullptr) << "a level given as the text of an object";
    EXPECT_EQ((*nested)[0].CardId, 301);
    EXPECT_EQ(ai.getGroupTroopChange(5), nullptr);

    ASSERT_NE(ai.getCardRelation(9), nullptr);
    const auto& relations = ai.getCardRelation(9)->CardRelationList;
    ASSERT_EQ(relations.size(), 2U);
    EXPECT_EQ(relations[1].CardId, 201);
    EXPECT_EQ(relations[1].RelationCardId, 301);
    EXPECT_EQ(relations[1].distance, 5);
    EXPECT_EQ(relations[1].position, 10);
    EXPECT_EQ(ai.getCardRelation(8), nullptr);
}

// The expected place is a part of the message, not all of it.
struct BadTable {
    const char* name;
    int table; // 1 to 4
    const char* text;
    const char* where; // in the error message
};

TEST_F(AIManagerTest, AMalformedFileIsRefusedWithItsPlaceAndKeepsThePreviousTables)
{
    // Rows, columns and entries count from 0, and a short row is reported at its first missing
    // column: [1, 11, []] fills columns 0 to 2, so the message names column 3. A lone effect sign
    // after the ten fixed columns is reported at column 10 of its condition.
    const BadTable cases[] = {
        {"not JSON", 1, "[[1, 2", "Json/basic_ai_card.json"},
        {"rows not an array", 1, R"({"1": []})", "Json/basic_ai_card.json"},
        {"short row", 1, R"([[1, 10, [], 0, 0, [], [], 0, 0, 0, 0, ""], [1, 11, []]])",
         "Json/basic_ai_card.json: row 1, column 3"},
        {"fraction in an integer column", 1, R"([[1, 10, [], 0.5, 0, [], [], 0, 0, 0, 0, ""]])",
         "Json/basic_ai_card.json: row 0, column 3"},
        {"text in an integer column", 1, R"([[1, 10, [], 0, 0, [], [], "1", 0, 0, 0, ""]])",
         "Json/basic_ai_card.json: row 0, column 7"},
        {"card id list of the wrong kind", 1, R"([[1, 10, [], 0, 0, 5, [], 0, 0, 0, 0, ""]])",
         "Json/basic_ai_card.json: row 0, column 5"},
        {"effects not in pairs", 1, R"([[1, 10, [[0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1]], 0, 0, [], [], 0, 0, 0, 0, ""]])",
         "Json/basic_ai_card.json: row 0, column 2: condition 0, its column 10"},
        {"short condition", 1, R"([[1, 10, [[0, 1, 1]], 0, 0, [], [], 0, 0, 0, 0, ""]])",
         "Json/basic_ai_card.json: row 0, column 2: condition 0"},
        {"card not in the card table", 2, R"([[101, "a", []], [999, "b", []]])",
         "Json/basic_ai.json: row 1, column 0: card id 999"},
        {"short placement rule", 2, R"([[101, "a", [[1, 2, 0]]]])",
         "Json/basic_ai.json: row 0, column 2: placement rule 0"},
        {"repeated group key", 3, R"({"3": {}, "3": {}})", "repeats the key \"3\""},
        {"repeated key inside a text level", 3, R"({"3": {"1": "{\"2\": {}, \"2\": {}}"}})", "repeats the key \"2\""},
        {"key no number", 3, R"({"x": {}})", "group key \"x\""},
        {"short counter entry", 3, R"({"3": {"1": {"2": {"101": [[102, 1, 2]]}}}})", "counter entry 0, column 3"},
        {"repeated relation key", 4, R"({"7": [], "7": []})", "repeats the key \"7\""},
        {"relation entry of the wrong kind", 4, R"({"7": [[101, "x", 0, 0]]})",
         "relation rule 7, relation entry 0, column 1"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from freshly loaded tables, so the checks below speak of this case
        // alone.
        ai.Clear();
        LoadAll();
        std::optional<std::string> error;
        switch (c.table) {
        case 1:
            error = ai.Init1(c.text);
            break;
        case 2:
            error = ai.Init2(c.text);
            break;
        case 3:
            error = ai.Init3(c.text);
            break;
        default:
            error = ai.Init4(c.text);
            break;
        }
        // Must stop here when no error came back, since the next line reads the message.
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.where), std::string::npos) << *error;
        // A refused file turns Inited() off, although the tables loaded before can still be read.
        EXPECT_FALSE(ai.Inited());
        // Every table is still the good one.
        EXPECT_EQ(Ids(ai.getAISelectCard(1, 2)), (std::vector<std::int32_t>{10, 11}));
        // The refused placement file with card 999 has a good row 0 naming card 101 "a"; still
        // finding "first" shows that rows read before the bad one are not kept.
        EXPECT_EQ(ai.getAIById(101)->cardName(), "first");
        EXPECT_NE(ai.getGroupTroopChange(3), nullptr);
        EXPECT_NE(ai.getCardRelation(7), nullptr);
    }
}

} // namespace

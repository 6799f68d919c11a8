// The unit definition table: the conversions of its cells, the last row of an
// id, the card links, and malformed tables that are refused whole.

#include "ModelTestSupport.h"
#include "SkillRowsSupport.h"

#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace BattleTest {
namespace {

using LockStep::Fix64;
using nlohmann::json;

// Loads small unit tables, built in the tests as JSON text, through the shared UnitManager and
// checks what it stores or why it refuses. Row gives a playable row with chosen cells replaced,
// makes gives a skill whose node makes units, and Table turns rows into the text InitAsync takes.
// InitAsync returns nullopt on success and the error text on failure. The manager keeps its table
// between loads, so the refusal tests load a row with id 500 first and look for it after the bad
// load. Card links are set while the unit table loads, so the card table has to come first.
class UnitTableTest : public ModelTest {};

// A soldier row of 26 cells; `cells` overrides cells by column.
json Row(std::int32_t id, std::initializer_list<std::pair<int, json>> cells = {})
{
    // Columns count from 0, so the id is column 0, the reach 75 is column 5, the hit points 100
    // are column 6, the vision 450 is column 18 and the skill list is column 25. The overrides
    // below and the columns in the expected errors rely on these positions.
    json row = json::array({id,
                            "s",
                            "s",
                            1,
                            "",
                            75,
                            100,
                            1,
                            150,
                            0,
                            json::array({0, 50, 30, 30, 5}),
                            1,
                            1,
                            1,
                            0,
                            0,
                            0,
                            0,
                            450,
                            0,
                            0,
                            json::array(),
                            0,
                            0,
                            0,
                            json::array()});
    // Overrides apply in list order, so a column given twice keeps the later value. A column of 26
    // or more would lengthen the row and fill the gap with nulls, so overrides must stay within 0
    // to 25.
    for (const auto& [column, value] : cells)
        row[static_cast<std::size_t>(column)] = value;
    return row;
}

// Skill `id` of the given trigger with one node (id 3) making `makeRows`.
json makes(std::int32_t id, int trigger, const char* makeRows)
{
    // Node column 6 holds the rows of made units, node column 20 the node id and skill column 3
    // the trigger. makeRows must be valid JSON, as json::parse throws otherwise.
    return SkillRows::Skill(id, json::array({SkillRows::Node({{6, json::parse(makeRows)}, {20, 3}})}), {{3, trigger}});
}

// A row may also be a plain string: it then lands in the table as a quoted JSON text, which is how
// a row text that does not parse gets in.
std::string Table(std::initializer_list<json> rows)
{
    json table = json::array();
    for (const json& r : rows)
        table.push_back(r);
    return table.dump();
}

TEST_F(UnitTableTest, TheCellsConvertAsTheTableSays)
{
    // Column 3 is given once as a single number and once as a list, to cover both forms. Column 12
    // is read according to column 10: with 3 the 60 is an angle and is halved to 30, with 4 the
    // 150 is a length and becomes 150 / 75 = 2.
    const json nodes = json::array({SkillRows::Node({{3, 0.5}, {7, 500}, {8, 740}, {10, 3}, {12, 60}}),
                                    SkillRows::Node({{3, json::array({0.2, 0.4})}, {10, 4}, {12, 150}, {20, 2}})});
    // The empty text in column 4 or 6 must not turn into an audio entry, which the skillAudio
    // check below confirms.
    const json skill = SkillRows::Skill(7, nodes, {{4, ""}, {6, ""}});
    ASSERT_EQ(UnitManager::Instance().InitAsync(
                  Table({Row(101,
                             {{5, 90},
                              {7, 1.5},
                              {10, json::array({0, 150, 30, 45, 1})},
                              {13, 1},
                              {21, nullptr},
                              {25, json::array({skill})}}),
                         Row(102, {{5, 120}, {21, json::array({json::array({3, 5}), json::array({99, 8})})}})})),
              std::nullopt);
    // Row 101 carries the size, speed and skill cells; row 102 carries the attribute pairs and the
    // longer reach.
    const auto row = UnitManager::Instance().getUnitBaseById(101);
    ASSERT_TRUE(row);
    // Sizes in single precision: 1.1 x 45 / 75, 1.1 x 30 / 75, 1.1 x 150 / 75.
    const struct {
        const char* name;
        Fix64 actual;
        // One is 4096 in raw units, so a width of 1.1 x 45 / 75 = 0.66 gives 2703.36 and is cut to
        // 2703. The height 2.2 gives 9011.2 and is cut to 9011, and the attack speed 1.5 gives
        // exactly 6144.
        Fix64 expected;
    } cases[]{
        {"width", row->m_unitWidth, Fix64::FromRaw(2703)},
        {"body width", row->m_unitBodyWidth, Fix64::FromRaw(1802)},
        {"height", row->m_unitHeight, Fix64::FromRaw(9011)},
        {"y", row->m_unitY, Fix64::Zero},
        {"reach 90 / 75", row->m_unitAtkDistance, Fix64(90) / 75},
        {"move speed 150 / 75", row->m_unitMoveSpeed, Fix64(2)},
        {"vision 450 / 75", row->m_unitVisionDistance, Fix64(6)},
        {"attack speed 1.5", row->m_unitAtkSpeed, Fix64::FromRaw(6144)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Raw values are compared so that a difference of a single 1/4096 step fails.
        EXPECT_EQ(c.actual.RawValue(), c.expected.RawValue());
    }
    EXPECT_FLOAT_EQ(row->m_unitScale, 1.1F);
    // The description keeps the reach as the cell has it, 90, while m_unitAtkDistance holds 90 /
    // 75 = 1.2.
    EXPECT_FLOAT_EQ(row->m_unitAtkDistanceDescription, 90.0F);
    EXPECT_TRUE(row->m_unitAddAttributes.empty()) << "a null attribute cell is an empty list";
    // A failed ASSERT leaves the test here, so the index on the next line never reaches into an
    // empty list.
    ASSERT_EQ(row->m_unitSkills.size(), 1u);
    const SkillBase& s = *row->m_unitSkills[0];
    EXPECT_FALSE(s.skillAudio().has_value());
    ASSERT_EQ(s.skillTargets().size(), 2u);
    const SkillTargetBase& fan = s.skillTargets()[0];
    const SkillTargetBase& circle = s.skillTargets()[1];
    // A single number becomes a list of one: 0.5 x 4096 = 2048.
    EXPECT_EQ(fan.stHitIndex(), std::vector<Fix64>{Fix64::FromRaw(2048)});
    // The expected values start from float literals because 0.2 and 0.4 have no exact binary form,
    // and the result has to match the single-precision route.
    EXPECT_EQ(circle.stHitIndex(), (std::vector<Fix64>{Fix64(0.2F), Fix64(0.4F)}));
    // 740 / 75 is about 9.87; the fraction is dropped, not rounded, so 9 is expected and not 10.
    EXPECT_EQ(fan.stBulletSpeed(), Fix64(9)) << "740 / 75 in whole numbers";
    EXPECT_EQ(fan.stBeatBackDistance(), Fix64(2));
    EXPECT_EQ(fan.stTargetExplode(), Fix64(30)) << "half the fan's angle";
    EXPECT_EQ(circle.stTargetExplode(), Fix64(2)) << "150 / 75";
    const auto other = UnitManager::Instance().getUnitBaseById(102);
    ASSERT_TRUE(other);
    // The pairs keep their order, and their values are not divided by 75: the 5 and the 8 arrive
    // as they are.
    EXPECT_EQ(other->m_unitAddAttributes, (std::vector<HitEffect>{HitEffect(3, Fix64(5)), HitEffect(99, Fix64(8))}));
    EXPECT_FLOAT_EQ(other->m_unitAtkDistanceDescription, 120.0F);
    // No locale table loaded: the localised parts are empty.
    EXPECT_EQ(row->AtkDistanceDescription(), "") << "90: the close-range text";
    EXPECT_EQ(other->AtkDistanceDescription(), "3");
}

TEST_F(UnitTableTest, TheLastRowOfAnIdWinsAndRowsLinkTheirCardWhenItIsLoaded)
{
    // Two rows share id 101 with 100 and 250 hit points. Row 999 shows that an id without a card
    // still loads, in contrast to a made unit without a row, which refuses the table.
    ASSERT_EQ(UnitManager::Instance().InitAsync(Table({Row(101, {{6, 100}}), Row(101, {{6, 250}}), Row(999)})),
              std::nullopt);
    EXPECT_EQ(UnitManager::Instance().getUnitBaseById(101)->m_unitHp, 250);
    EXPECT_TRUE(UnitManager::Instance().getUnitBaseById(101)->m_cardBase) << "card 101 is in the card table";
    EXPECT_FALSE(UnitManager::Instance().getUnitBaseById(999)->m_cardBase) << "no card 999";
    // Loaded before the card table: no links.
    ASSERT_EQ(CardManager::Instance().InitAsync("[]"), std::nullopt);
    // The unit table is loaded again because the links are made during its load; emptying the card
    // table alone would not show what a fresh row gets.
    ASSERT_EQ(UnitManager::Instance().InitAsync(Table({Row(101)})), std::nullopt);
    EXPECT_FALSE(UnitManager::Instance().getUnitBaseById(101)->m_cardBase);
}

TEST_F(UnitTableTest, AMalformedTableIsRefusedWholeAndKeepsThePreviousOne)
{
    // This valid row stands ahead of the bad one in most cases. The bad row is therefore row 1,
    // and finding id 101 afterwards would mean that part of a refused table was kept.
    const json good = Row(101);
    // The effect id 100 lies just past the special id 99. Skill id 4 and node id 3 are chosen so
    // that the error can be seen to name both.
    const json badNode =
        SkillRows::Skill(4, json::array({SkillRows::Node({{5, json::array({json::array({100, 1})})}, {20, 3}})}));
    const struct {
        const char* name;
        std::string table;
        // Only the start of the error is given. Entries that end in a colon and a space leave out
        // the detail that follows, so its wording can change freely.
        const char* error;
    } cases[]{
        {"not an array", R"({"1": 2})", "Json/basic_cards_unit.json: unit table must be an array"},
        {"a short row",
         Table({good,
                [] {
                    json r = Row(102);
                    // Taking out the last cell leaves 25, so column 25 is the first one missing
                    // and the one the error names.
                    r.erase(25);
                    return r;
                }()}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 25: unit row has 25 cells, needs 26"},
        {"a cell of the wrong kind", Table({good, Row(102, {{6, json::array({1})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 6: "},
        {"an attribute effect id past the kind table",
         Table({good, Row(102, {{21, json::array({json::array({45, 1})})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 21: attribute effect id 45 is outside 0 to 44 and 99"},
        {"a negative attribute effect id", Table({good, Row(102, {{21, "[[-1, 1]]"}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 21: attribute effect id -1 is outside 0 to 44 and 99"},
        {"an unknown hit effect id in a node", Table({good, Row(102, {{25, json::array({badNode})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 4, node 0 (id 3), column 5: hit effect id 100 is outside "
         "0 to 44 and 99"},
        {"a body size beyond single precision", Table({good, Row(102, {{10, "[0, 1e39, 30, 30, 5]"}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 10: "},
        {"a JSON text cell that does not parse", Table({good, Row(102, {{25, "[[1, 2"}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 25: "},
        {"a row text that does not parse", Table({good, "[103, \"s\""}), "Json/basic_cards_unit.json: row 1: "},
        // Rows that cannot play: no hit points, a reach below 0.
        {"hit points of 0", Table({good, Row(102, {{6, 0}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 6: hit points 0 are not above 0"},
        {"negative hit points", Table({good, Row(102, {{6, -5}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 6: hit points -5 are not above 0"},
        {"a negative attack reach", Table({good, Row(102, {{5, -1}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), column 5: reach -1 is below 0"},
        {"a negative skill reach",
         Table({good, Row(102, {{25, json::array({SkillRows::Skill(4, json::array(), {{9, -75}})})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 4, column 9: reach -75 is below 0"},
        {"a negative node reach",
         Table({good,
                Row(102,
                    {{25, json::array({SkillRows::Skill(4, json::array({SkillRows::Node({{11, -1}, {20, 3}})}))})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 4, node 0 (id 3), column 11: reach -1 is below 0"},
        // A made unit without a row would stop the world step of every frame
        // the skill fires in; a card made into a deck is a unit its hits make.
        {"a made unit without a row",
         Table({good, Row(102, {{25, json::array({makes(4, 2, "[[1, 101, 1], [1, 999, 2]]")})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 4, node 0 (id 3), column 6: made unit 999 has no row"},
        {"a deck card without a unit row",
         Table({good, Row(102, {{25, json::array({makes(4, 2, "[[2, 998, 1, 1]]")})}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 4, node 0 (id 3), column 6: made unit 998 has no row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a known good table, so an earlier case cannot decide whether id
        // 500 is found.
        ASSERT_EQ(UnitManager::Instance().InitAsync(Table({Row(500)})), std::nullopt);
        // The capture starts after the good load, so it counts only what the refused load logs.
        Engine::LogCapture capture;
        const std::optional<std::string> error = UnitManager::Instance().InitAsync(c.table);
        ASSERT_TRUE(error.has_value());
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
        // The whole returned text must be logged, and just once.
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, *error), 1);
        EXPECT_TRUE(UnitManager::Instance().getUnitBaseById(500)) << "the previous table stays";
        EXPECT_FALSE(UnitManager::Instance().getUnitBaseById(101)) << "nothing of the refused table";
        // A refusal does not reset the manager: it still counts as loaded with the earlier table.
        EXPECT_TRUE(UnitManager::Instance().Inited());
    }
    // The ids at the edges of the range load, as do 1 hit point, reaches of
    // 0 and unit ids 0 (nothing made) and of the table's rows.
    EXPECT_EQ(UnitManager::Instance().InitAsync(Table({Row(101, {{21, "[[0, 1], [44, 1], [99, 2]]"}})})), std::nullopt);
    // Row 101 names unit 102, which comes later in the table, so made units have to be looked up
    // among all rows and not only those already read. It also makes itself, which is accepted
    // because trigger 2 is not the on-create trigger.
    EXPECT_EQ(
        UnitManager::Instance().InitAsync(Table(
            {Row(101, {{5, 0}, {6, 1}, {25, json::array({makes(4, 2, "[[1, 0, 1], [1, 102, 1], [2, 101, 1, 1]]")})}}),
             Row(102)})),
        std::nullopt);
}

TEST_F(UnitTableTest, OnCreateSkillsThatMakeEachOtherWithoutEndAreRefused)
{
    // Skill 50 starts when its unit is made (trigger 4) and makes three of `id`.
    const auto onCreate = [](std::int32_t id) {
        // For id 102 the text is [[1, 102, 3]]. The joined string is a temporary that lives until
        // the call to makes returns, and makes has parsed it by then, so the pointer from c_str
        // stays valid long enough.
        return json::array({makes(50, 4, ("[[1, " + std::to_string(id) + ", 3]]").c_str())});
    };
    const struct {
        const char* name;
        std::string table;
        // Here the full text is compared. In the case of the loop behind a chain, 101 leads to
        // 102, 102 to 103 and 103 back to 102: the error names row 1, where the loop begins, and
        // leaves out row 101, which only leads into it.
        const char* error;
    } refused[]{
        {"a row that makes itself", Table({Row(101), Row(102, {{25, onCreate(102)}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 50, node 0 (id 3), column 6: on-create skills make units "
         "without end: unit 102 (row 1) -> unit 102"},
        {"two rows that make each other", Table({Row(101, {{25, onCreate(102)}}), Row(102, {{25, onCreate(101)}})}),
         "Json/basic_cards_unit.json: row 0 (id 101), skill 50, node 0 (id 3), column 6: on-create skills make units "
         "without end: unit 101 (row 0) -> unit 102 (row 1) -> unit 101"},
        {"a loop behind a chain",
         Table({Row(101, {{25, onCreate(102)}}), Row(102, {{25, onCreate(103)}}), Row(103, {{25, onCreate(102)}})}),
         "Json/basic_cards_unit.json: row 1 (id 102), skill 50, node 0 (id 3), column 6: on-create skills make units "
         "without end: unit 102 (row 1) -> unit 103 (row 2) -> unit 102"},
        {"a deck card, which the skill's hits make as a unit",
         Table({Row(101, {{25, json::array({makes(50, 4, "[[2, 101, 1, 1]]")})}})}),
         "Json/basic_cards_unit.json: row 0 (id 101), skill 50, node 0 (id 3), column 6: on-create skills make units "
         "without end: unit 101 (row 0) -> unit 101"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The good table is put back before each case, as the checks below look for its id 500.
        ASSERT_EQ(UnitManager::Instance().InitAsync(Table({Row(500)})), std::nullopt);
        Engine::LogCapture capture;
        const std::optional<std::string> error = UnitManager::Instance().InitAsync(c.table);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, c.error);
        EXPECT_EQ(capture.count(Engine::LogLevel::Error, *error), 1);
        EXPECT_TRUE(UnitManager::Instance().getUnitBaseById(500)) << "the previous table stays";
    }
    // The counterparts that must load. In the last one row 1 would close the loop 102 to 101, but
    // row 2 has the same id and makes nothing, so the search must follow only the last row of an
    // id.
    const struct {
        const char* name;
        std::string table;
    } loaded[]{
        {"a chain that ends", Table({Row(101, {{25, onCreate(102)}}), Row(102, {{25, onCreate(103)}}), Row(103)})},
        {"a row that makes itself in battle, not on creation",
         Table({Row(101, {{25, json::array({makes(50, 2, "[[1, 101, 3]]")})}})})},
        {"random units, which no table names",
         Table({Row(101, {{25, json::array({makes(50, 4, "[[4, 0, 1, 1]]")})}})})},
        {"the loop's row replaced by a later one of its id",
         Table({Row(101, {{25, onCreate(102)}}), Row(102, {{25, onCreate(101)}}), Row(102)})},
    };
    for (const auto& c : loaded) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitManager::Instance().InitAsync(c.table), std::nullopt);
    }
}

} // namespace
} // namespace BattleTest

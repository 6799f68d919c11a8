// The node row and the rows nested in it: raw values of the converted cells,
// the defaults, and the load errors that name table, skill, node and column.

#include "SkillRowsSupport.h"

#include "battle/detail/TableCellError.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillTargetBase.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::SkillTargetBase;
using HotFix_Common::detail::TableCellError;
using LockStep::Fix64;
using nlohmann::json;
using SkillRows::Node;

// The row goes in as JSON text, so the constructor does the parsing itself and every case covers
// that step as well as the cell conversion. The fixed id 7 is the skill id that each expected load
// error names.
SkillTargetBase make(const json& row) { return SkillTargetBase(7, row.dump()); }

// One row with a distinct value in most columns, so that a getter reading a neighbouring column
// shows up as a wrong number. Fractions are compared by raw value, where 4096 is one, because the
// rounding direction is part of what is tested.
TEST(SkillTargetBase, ConvertsEveryCellToItsRawValue)
{
    // Cells are given as column and value, and a column left out, such as 4 here, keeps the
    // default of Node.
    const SkillTargetBase n = make(Node({{0, 2},
                                         {1, 1},
                                         {2, 0.5},
                                         {3, json::array({0, 0.3, 0.3})},
                                         {5, json::array({json::array({1, -50}), json::array({15, 20})})},
                                         {6, json::array({json::array({1, 16, 2})})},
                                         {7, 500},
                                         {8, 100},
                                         {9, R"({"skin":"arrow"})"},
                                         {10, 2},
                                         {11, 150},
                                         {12, 90},
                                         {13, 3},
                                         {14, 2},
                                         {15, 1},
                                         {16, 3},
                                         {17, 2},
                                         {18, 1.5},
                                         {19, 0.25},
                                         {20, 4},
                                         {21, 3},
                                         {22, 9},
                                         {23, 6},
                                         {24, 1},
                                         {25, 1},
                                         {26, "hit.mp3"},
                                         {27, json::array({json::array({3, 10})})}}));
    // ID is the skill id handed to the constructor. The node's own id comes from column 20 and is
    // read through stTargetId, which is 4 in this row.
    EXPECT_EQ(n.ID(), 7);
    EXPECT_EQ(n.stCatalog(), 2);
    EXPECT_EQ(n.stTarget(), 1);
    EXPECT_EQ(n.stAttackIndex().RawValue(), 2048);
    // The repeated 0.3 is kept: three offsets in the cell give three entries, with no merging of
    // equal ones.
    ASSERT_EQ(n.stHitIndex().size(), 3u);
    EXPECT_EQ(n.stHitIndex()[0].RawValue(), 0);
    EXPECT_EQ(n.stHitIndex()[1].RawValue(), 1228); // 0.3f x 4096 truncated
    ASSERT_EQ(n.stHitEffects().size(), 2u);
    // Each inner row becomes one effect of id and value. The value may be negative, and it is a
    // whole number in fixed point, so -50 is compared as Fix64(-50) and not as a raw -50.
    EXPECT_EQ(n.stHitEffects()[0], HotFix_Common::HitEffect(1, Fix64(-50)));
    EXPECT_EQ(n.stHitEffects()[1], HotFix_Common::HitEffect(15, Fix64(20)));
    ASSERT_EQ(n.stMakeUnits().size(), 1u);
    // In a make-unit row of type 1 the unit id is the second element, here 16 of {1, 16, 2}.
    EXPECT_EQ(n.stMakeUnits()[0].UnitId(), 16);
    EXPECT_EQ(n.stBeatBackDistance().RawValue(), 8192); // 500 / 250
    // The division is done in whole numbers before the fixed-point conversion: 100 / 75 gives 1,
    // so raw 4096 and not 5461. Any speed below 75 therefore becomes 0.
    EXPECT_EQ(n.stBulletSpeed().RawValue(), 4096);      // 100 / 75 truncated
    EXPECT_EQ(n.BulletSkin().Skin(), "arrow");
    EXPECT_EQ(n.stTargetPos(), 2);
    EXPECT_EQ(n.stTargetDistance().RawValue(), 8192); // 150 / 75
    // Unlike the bullet speed, this division keeps its fraction: 90 / 75 is 1.2, and 1.2 x 4096 =
    // 4915.2 is cut to 4915. The shape in column 10 decides how column 12 is read, so the two
    // cells have to be looked at together.
    EXPECT_EQ(n.stTargetExplode().RawValue(), 4915);  // 90 / 75 for a Line
    EXPECT_EQ(n.stTargetArmor(), 3);
    EXPECT_EQ(n.stTargetRace(), 2);
    EXPECT_EQ(n.stEffectiveArmor(), 1);
    EXPECT_EQ(n.stEffectiveRace(), 3);
    EXPECT_EQ(n.stOverlay(), 2);
    EXPECT_EQ(n.stDuration().RawValue(), 6144);
    EXPECT_EQ(n.stInterval().RawValue(), 1024);
    EXPECT_EQ(n.stTargetId(), 4);
    EXPECT_EQ(n.stParentId(), 3);
    EXPECT_EQ(n.stOverlayId(), 9);
    EXPECT_EQ(n.stHurtType(), 6);
    EXPECT_TRUE(n.stForceOnParent());
    EXPECT_EQ(n.BuffCanRemove(), 1);
    EXPECT_EQ(n.stHitAudio(), "hit.mp3");
    ASSERT_EQ(n.hitAttributes().size(), 1u);
    EXPECT_EQ(n.hitAttributes()[0], HotFix_Common::HitEffect(3, Fix64(10)));
}

// Each case changes one or a few cells of a default row and checks only what those cells affect.
// These are inputs that load without an error although they are odd. Inputs that must be refused
// are in the next test.
TEST(SkillTargetBase, EdgeConversions)
{
    // The check is a function because each case looks at different getters. It has to return void,
    // since the ASSERT macros leave it with a plain return.
    struct Case {
        const char* name;
        json row;
        std::function<void(const SkillTargetBase&)> check;
    };
    const std::vector<Case> cases{
        {"one hit offset as a number", Node({{3, 0.5}}),
         [](const SkillTargetBase& n) {
             // A failed ASSERT leaves only this lambda, so the index below is protected and the
             // remaining cases still run.
             ASSERT_EQ(n.stHitIndex().size(), 1u);
             EXPECT_EQ(n.stHitIndex()[0].RawValue(), 2048);
         }},
        {"effects, make-units, attributes that are no array", Node({{5, 3}, {6, "x"}, {27, nullptr}}),
         [](const SkillTargetBase& n) {
             // A number, a text and a null all count as an empty list. Leniency ends there: once
             // the cell is an array, an inner row that is too short is a load error.
             EXPECT_TRUE(n.stHitEffects().empty());
             EXPECT_TRUE(n.stMakeUnits().empty());
             EXPECT_TRUE(n.hitAttributes().empty());
         }},
        {"bullet speed 74 is 0", Node({{8, 74}}),
         [](const SkillTargetBase& n) { EXPECT_EQ(n.stBulletSpeed().RawValue(), 0); }},
        {"fan 90 is a half angle of 45", Node({{10, 3}, {12, 90}}),
         [](const SkillTargetBase& n) { EXPECT_EQ(n.stTargetExplode(), Fix64(45)); }},
        {"circle 90 is raw 4915", Node({{10, 4}, {12, 90}}),
         [](const SkillTargetBase& n) { EXPECT_EQ(n.stTargetExplode().RawValue(), 4915); }},
        {"audio \"null\" is none", Node({{26, "null"}}),
         [](const SkillTargetBase& n) { EXPECT_FALSE(n.stHitAudio().has_value()); }},
        {"audio \"\" is an empty name", Node({{26, ""}}),
         [](const SkillTargetBase& n) { EXPECT_EQ(n.stHitAudio(), ""); }},
        {"force on parent 2 is false", Node({{24, 2}}),
         [](const SkillTargetBase& n) { EXPECT_FALSE(n.stForceOnParent()); }},
        {"an integer cell takes a fraction truncated", Node({{13, 2.9}}),
         [](const SkillTargetBase& n) { EXPECT_EQ(n.stTargetArmor(), 2); }},
        {"an empty bullet skin", Node(),
         [](const SkillTargetBase& n) {
             // A null skin can still be queried: its split hurt reads 0 and its split is an empty
             // optional, so callers need no check before these getters.
             EXPECT_TRUE(n.BulletSkin().IsNull());
             EXPECT_EQ(n.BulletSkin().HitSplitHurt().RawValue(), 0);
             EXPECT_FALSE(n.BulletSkin().HitSplit().has_value());
         }},
        {"a make-unit row of another type keeps only its type", Node({{6, json::array({json::array({7, 1, 2})})}}),
         [](const SkillTargetBase& n) {
             ASSERT_EQ(n.stMakeUnits().size(), 1u);
             // Type 7 is stored as it stands although nothing more of the row is read. The unit id
             // stays 0 even though the row holds a 1 in that place, and the text form is "null".
             EXPECT_EQ(static_cast<int>(n.stMakeUnits()[0].Type()), 7);
             EXPECT_EQ(n.stMakeUnits()[0].UnitId(), 0);
             EXPECT_EQ(n.stMakeUnits()[0].ToString(), "null");
         }},
    };
    for (const Case& c : cases) {
        // Without the trace a failure inside a lambda would not say which case it belongs to.
        SCOPED_TRACE(c.name);
        // The node is a temporary that lives until the check returns, so a check must not keep a
        // reference to it.
        c.check(make(c.row));
    }
}

// The messages are compared in full because they are how a broken table is found. The parts grow
// with what is already known: skill alone for a row that is no array, then the column, then the
// node id once column 20 has been read.
TEST(SkillTargetBase, LoadErrorsNameSkillNodeAndColumn)
{
    // A full row has 28 cells, columns 0 to 27. Dropping the last leaves 27, and the error names
    // column 27, the first one missing.
    json shortRow = Node();
    shortRow.erase(27);
    // The message is the whole expected text, or only its beginning when it ends in an opening
    // bracket.
    struct Case {
        const char* name;
        json row;
        std::string message;
    };
    // Order matters to the node part of the text: a bad cell 20 is reported without a node id,
    // while the case that sets cell 20 to 5 must read "id 5" although its fault is in the earlier
    // column 5. The values 1e39 and -1e300 are valid doubles above the single precision limit of
    // about 3.4e38, so they survive the JSON text and fail in the conversion.
    const std::vector<Case> cases{
        {"27 cells", shortRow, "Json/basic_cards_unit.json: skill 7, column 27: node row has 27 cells, needs 28"},
        {"a text in an integer cell", Node({{13, "3"}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 13: cell must be an integer, got the text \"3\""},
        {"a bad node id", Node({{20, true}}),
         "Json/basic_cards_unit.json: skill 7, column 20: cell must be an integer, got true"},
        {"a short hit effect row", Node({{20, 5}, {5, json::array({json::array({1})})}}),
         "Json/basic_cards_unit.json: skill 7, node (id 5), column 5: hit effect row has 1 elements, needs at least 2"},
        {"a short ToDecks row", Node({{6, json::array({json::array({2, 16, 1})})}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 6: make-unit row has 3 elements, needs at least 4"},
        {"a short ToDecksRandom row", Node({{6, json::array({json::array({3, 1, 1, 1})})}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 6: make-unit row has 4 elements, needs at least 5"},
        {"a hit skin size of two", Node({{4, R"({"hit":{"skin":"a","size":[1,2]}})"}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 4: hit skin \"size\" has 2 elements, needs at least "
         "3"},
        {"a bullet skin without skin", Node({{9, R"({"png":true})"}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 9: bullet skin has no \"skin\""},
        {"a text hit offset", Node({{3, "0.5"}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 3: cell must be a number, got the text \"0.5\""},
        {"an object as row", json::object(),
         "Json/basic_cards_unit.json: skill 7: node row must be an array, got an object"},
        {"an attack index beyond single precision", Node({{2, 1e39}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 2: cell is beyond single precision: 1e+39"},
        {"a hit offset beyond single precision", Node({{3, json::array({0.5, -1e300})}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 3: hit offset is beyond single precision: -1e+300"},
        {"a hit skin cut short by unreadable text", Node({{4, R"({"hit":"a","buff":"{broken"})"}}),
         "Json/basic_cards_unit.json: skill 7, node (id 1), column 4: hit skin \"buff\" is not JSON text ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            make(c.row);
            // Reached only when nothing was thrown. This failure does not end the test, so the
            // later cases are still tried.
            ADD_FAILURE() << "no error";
        } catch (const TableCellError& e) {
            // A message ending in "(" is followed by the JSON reader's reason.
            if (c.message.ends_with('('))
                EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
            else
                EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace

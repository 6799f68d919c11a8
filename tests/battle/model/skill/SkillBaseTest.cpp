// The skill row: its cells, its nested controller and audio cells, and the
// check of its target tree when the table is read.

#include "SkillRowsSupport.h"

#include "battle/detail/TableCellError.h"
#include "battle/model/skill/SkillBase.h"

#include <gtest/gtest.h>

namespace {

using HotFix_Common::SkillBase;
using HotFix_Common::detail::TableCellError;
using nlohmann::json;
using SkillRows::Node;
using SkillRows::Skill;

// Builds a row and gives back the text of its TableCellError, so that a case can compare the whole
// message. Only that type is caught: another exception leaves the function and fails the test.
std::string loadError(const json& row)
{
    try {
        // Construction alone does the parsing and the checks; the object is dropped at once.
        SkillBase skill(row.dump());
        return "no error";
    } catch (const TableCellError& e) {
        return e.what();
    }
}

TEST(SkillBase, ReadsItsCellsAndNodes)
{
    // The second node is passed as dumped text and the others as arrays, so both forms of a node
    // cell are read. Each parent (column 21) names a node before it, 1 for node 2 and 2 for node
    // 3, which the tree check requires.
    const SkillBase s(Skill(121,
                            json::array({Node({{20, 1}}), Node({{20, 2}, {21, 1}}).dump(), Node({{20, 3}, {21, 2}})}),
                            {{2, 2},
                             {3, 6},
                             {4, R"({"ctrl":"Fireball","name":"cast","skin":"s","skin_delay":"0.25"})"},
                             {5, 1.5},
                             {6, json::array({30, "fire"})},
                             {7, 5},
                             {8, 1},
                             {9, 150},
                             {10, 3},
                             {11, 1}})
                          .dump());
    EXPECT_EQ(s.skillId(), 121);
    EXPECT_EQ(s.skillName(), "skill");
    EXPECT_EQ(s.skillCatalog(), 2);
    EXPECT_EQ(s.skillTrigger(), HotFix_Common::SkillTriggerType::Always);
    // The cell's "name" key is read as the animation, and the text form leaves the skin delay out.
    EXPECT_EQ(s.skillControllerData().ToString(), "ctrl = Fireball, animation = cast, skin = s");
    // The delay is written as the text "0.25" in the cell and must still come out as a number.
    EXPECT_FLOAT_EQ(s.skillControllerData().skin_delay, 0.25f);
    // One is raw 4096 in Fix64, so 1.5 gives 1.5 x 4096 = 6144.
    EXPECT_EQ(s.skillTotalFrames().RawValue(), 6144);
    ASSERT_TRUE(s.skillAudio().has_value());
    // The audio cell holds a frame number, turned into seconds with 0.03333 and not 1/30: frame 30
    // is at 0.9999 s, just short of 1 s.
    EXPECT_EQ(s.skillAudio()->AtTime(), 30.0f * 0.03333f);
    EXPECT_NEAR(s.skillAudio()->AtTime(), 0.9999f, 1e-6f);
    EXPECT_EQ(s.skillAudio()->Audio(), "fire");
    EXPECT_EQ(s.skillCoolDown(), 5);
    EXPECT_EQ(s.skillCDType(), HotFix_Common::CDType::Immediately);
    // Distances are divided by 75: 150 / 75 = 2, which is raw 2 x 4096 = 8192.
    EXPECT_EQ(s.skillAtkDistance().RawValue(), 8192);
    EXPECT_EQ(s.skillBreakType(), 3);
    EXPECT_EQ(s.skillBreakCD(), HotFix_Common::BreakCD::Reset);
    ASSERT_EQ(s.skillTargets().size(), 3u);
    // Compares addresses: the main target is the first element of the skill's own list, not a
    // copy.
    EXPECT_EQ(s.getMainTarget(), &s.skillTargets()[0]);
    // A node's ID() is the id of its skill, not the 1, 2 or 3 in its column 20.
    for (const auto& n : s.skillTargets())
        EXPECT_EQ(n.ID(), 121);
}

TEST(SkillBase, DefaultsOfEmptyCells)
{
    const SkillBase s(Skill(1, json::array()).dump());
    EXPECT_EQ(s.skillControllerData().animation, "attack1");
    EXPECT_EQ(s.skillControllerData().ctrl, "");
    EXPECT_FALSE(s.skillAudio().has_value());
    // With an empty node list there is no main target, so a caller must be ready for null.
    EXPECT_EQ(s.getMainTarget(), nullptr);
}

TEST(SkillBase, LoadErrors)
{
    json shortNode = Node({{20, 2}});
    // Index 27 is the last of a node's 28 cells; without it 27 remain.
    shortNode.erase(27);
    json shortSkill = Skill(5, json::array());
    // Drops the node list, the last of 13 cells. The message expected for this row names no skill.
    shortSkill.erase(12);
    // The expected messages count nodes from 0 by place in the list, while "id" is the node's
    // column 20. The value 3.5e38 fits a double but exceeds the largest float, about 3.4e38.
    const struct {
        const char* name;
        json row;
        std::string message;
    } cases[]{
        {"a parent that comes later", Skill(9, json::array({Node({{20, 1}, {21, 2}}), Node({{20, 2}})})),
         "Json/basic_cards_unit.json: skill 9, node 0 (id 1), column 21: parent 2 is no earlier node of the skill"},
        {"a parent that does not exist", Skill(9, json::array({Node({{20, 1}}), Node({{20, 2}, {21, 8}})})),
         "Json/basic_cards_unit.json: skill 9, node 1 (id 2), column 21: parent 8 is no earlier node of the skill"},
        {"a short node row", Skill(9, json::array({Node(), shortNode})),
         "Json/basic_cards_unit.json: skill 9, node 1, column 27: node row has 27 cells, needs 28"},
        {"a bad cell of a node", Skill(9, json::array({Node({{20, 4}, {7, "far"}})})),
         "Json/basic_cards_unit.json: skill 9, node 0 (id 4), column 7: cell must be an integer, got the text \"far\""},
        {"a short skill row", shortSkill, "Json/basic_cards_unit.json: column 12: skill row has 12 cells, needs 13"},
        {"a bad cool-down", Skill(9, json::array(), {{7, json::array()}}),
         "Json/basic_cards_unit.json: skill 9, column 7: cell must be an integer, got an array"},
        {"a short audio cell", Skill(9, json::array(), {{6, json::array({30})}}),
         "Json/basic_cards_unit.json: skill 9, column 6: skill audio has 1 elements, needs at least 2"},
        {"a controller that is no object", Skill(9, json::array(), {{4, "[1]"}}),
         "Json/basic_cards_unit.json: skill 9, column 4: skill controller must be an object, got an array"},
        {"a skin delay that is no number", Skill(9, json::array(), {{4, R"({"skin_delay":"soon"})"}}),
         "Json/basic_cards_unit.json: skill 9, column 4: skill controller \"skin_delay\" must be a number, got "
         "\"soon\""},
        {"an infinite skin delay", Skill(9, json::array(), {{4, R"({"skin_delay":"inf"})"}}),
         "Json/basic_cards_unit.json: skill 9, column 4: skill controller \"skin_delay\" must be a number, got "
         "\"inf\""},
        {"a length beyond single precision", Skill(9, json::array(), {{5, 3.5e38}}),
         "Json/basic_cards_unit.json: skill 9, column 5: cell is beyond single precision: 3.5e+38"},
        {"a node list that is no array", Skill(9, 4),
         "Json/basic_cards_unit.json: skill 9, column 12: node list must be an array, got the number 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that loads after all yields "no error" and so fails its case.
        EXPECT_EQ(loadError(c.row), c.message);
    }
}

} // namespace

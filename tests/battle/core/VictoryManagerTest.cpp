/*
 * Checks how the victory table is loaded and how a map's bit mask picks conditions from it. Load
 * parses JSON text into a static row list, GetCondition finds one row by id, and GetConditions and
 * MapVictoryCondition select rows by mask. Descriptions come from the locale tables when they are
 * asked for. Because rows and locale data are shared by the whole process, the fixture empties
 * them before each test, and each test loads what it needs first.
 */
#include "battle/core/VictoryManager.h"
#include "battle/core/MapVictoryCondition.h"
#include "engine/Log.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HotFix_Common::MapVictoryCondition;
using HotFix_Common::VictoryManager;

// Puts the run's victory table and the locale tables back whatever the outcome.
class VictoryManagerTest : public ::testing::Test {
protected:
    // The rows and the loaded flag are saved before they are cleared, so a test starts as if no
    // table had ever been loaded.
    void SetUp() override
    {
        m_savedRows = VictoryManager::m_listVictory;
        m_savedInited = VictoryManager::m_bInited;
        VictoryManager::m_listVictory.clear();
        VictoryManager::m_bInited = false;
        LocaleManager::Tables.clear();
    }
    void TearDown() override
    {
        VictoryManager::m_listVictory = m_savedRows;
        VictoryManager::m_bInited = m_savedInited;
        LocaleManager::Tables.clear();
    }

    // Keeps order and duplicates, so that a comparison also shows both rows of id 4 and where they
    // stand.
    static std::vector<std::int32_t> Ids(const std::vector<VictoryManager::Condition>& rows)
    {
        std::vector<std::int32_t> ids;
        for (const auto& r : rows)
            ids.push_back(r.id);
        return ids;
    }

    VictoryManager& victory = VictoryManager::Instance();

private:
    std::vector<VictoryManager::Condition> m_savedRows;
    bool m_savedInited = false;
};

// The columns are id, type, time in seconds and two descriptions. Row 3 is a string that itself
// holds a JSON array and must read like the others. Id 4 appears twice with different types, which
// shows which row a lookup by id returns.
constexpr const char* kTable = R"([
  [1, 1, 300, "lose at five minutes", ""],
  [2, 2, 0, "win at once", ""],
  [4, 3, 60, "never ends a battle", ""],
  "[5, 2, 120, \"row given as text\", \"second\"]",
  [4, 1, 10, "a second row of id 4", ""]
])";

TEST_F(VictoryManagerTest, RowsAreReadInTableOrderWithTheirTimesInSeconds)
{
    ASSERT_EQ(victory.Load(kTable), std::nullopt);
    EXPECT_TRUE(VictoryManager::Inited());
    ASSERT_EQ(VictoryManager::m_listVictory.size(), 5U);
    const auto& five = VictoryManager::m_listVictory[3];
    EXPECT_EQ(five.id, 5);
    EXPECT_EQ(five.type, VictoryManager::kWinAtTime);
    // Times are fixed-point seconds, 4096 raw units each, so 120 seconds are 491520 raw.
    EXPECT_EQ(five.time.RawValue(), 120 * 4096);
    EXPECT_EQ(five.m_sDesc[0], "row given as text");
    EXPECT_EQ(five.m_sDesc[1], "second");
    // The first row of an id.
    ASSERT_TRUE(victory.GetCondition(4).has_value());
    EXPECT_EQ(victory.GetCondition(4)->type, 3);
    EXPECT_FALSE(victory.GetCondition(8).has_value());
}

// A row is selected when (id & mask) == id, so all bits of its id must be in the mask. Mask 5
// (binary 101) takes 1, 4 and 5 but not 2; mask 2 does not take a row merely for sharing a bit.
// Rows come out in table order, duplicates included.
TEST_F(VictoryManagerTest, AMaskSelectsTheRowsWhoseBitsItHolds)
{
    ASSERT_EQ(victory.Load(kTable), std::nullopt);
    struct Case {
        std::int32_t mask;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {5, {1, 4, 5, 4}}, // not 2
        {2, {2}},
        {0, {}},
        {7, {1, 2, 4, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Ids(victory.GetConditions(c.mask)), c.ids);
        EXPECT_EQ(Ids(MapVictoryCondition(c.mask).list), c.ids);
    }
    // A row of id 0 is in every selection, mask 0's included.
    ASSERT_EQ(victory.Load(R"([[0, 2, 5, "", ""], [1, 1, 5, "", ""]])"), std::nullopt);
    // Id 0 has no bits that could be lacking. The result also shows that a second Load replaces
    // the earlier rows rather than adding to them.
    EXPECT_EQ(Ids(victory.GetConditions(0)), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Ids(victory.GetConditions(1)), (std::vector<std::int32_t>{0, 1}));
}

// The selection is made once, in the constructor, and is not refreshed by a later Load, so the
// table has to be loaded before a map's condition is built. An empty selection has no text at all,
// not an empty string.
TEST_F(VictoryManagerTest, ASelectionMadeBeforeTheTableLoadedStaysEmpty)
{
    const MapVictoryCondition early(7);
    ASSERT_EQ(victory.Load(kTable), std::nullopt);
    EXPECT_TRUE(early.list.empty());
    EXPECT_EQ(early.ShowText(), std::nullopt);
}

TEST_F(VictoryManagerTest, TheShownTextListsTheLocalisedDescriptions)
{
    ASSERT_EQ(victory.Load(kTable), std::nullopt);
    ASSERT_TRUE(LocaleManager::InitLocaleFromData(R"({
        "system": [["AdventureMap", "WinCondition", "Win"]],
        "advictorydesc": [["null", 1, "Hold five minutes"], ["null", 2, "Win at once"]]
    })"));
    // Mask 3 selects ids 1 and 2 only, since 4 and 5 both need bit 4. The lines are the locale's
    // texts, looked up by id, not those in the victory table.
    EXPECT_EQ(MapVictoryCondition(3).ShowText(), "Win：\n  Hold five minutes\n  Win at once\n");
    // Id 4 has no locale row, and its table text is not used in its place.
    EXPECT_EQ(victory.GetCondition(4)->desc(), "");
}

TEST_F(VictoryManagerTest, AMalformedTableIsAnErrorNamingRowAndColumnAndChangesNothing)
{
    ASSERT_EQ(victory.Load(kTable), std::nullopt);
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Rows and columns are counted from zero: [2, 2] is row 1 and first lacks column 2. The
    // thousand open brackets go past the nesting limit of 128, which is reported as such.
    const std::vector<Case> cases = {
        {"not JSON", "[[1,", "Json/basic_adventure_victory.json: victory table is not JSON text"},
        {"nested too deep", std::string(1000, '['), "victory table is not JSON text (nested deeper than 128"},
        {"not an array", "{}", "victory table must be an array of rows, got an object"},
        {"short row", R"([[1, 1, 5, "", ""], [2, 2]])", "Json/basic_adventure_victory.json: row 1, column 2:"},
        {"text time", R"([[1, 1, "soon", "", ""]])", "Json/basic_adventure_victory.json: row 0, column 2:"},
        {"row not an array", R"([7])", "Json/basic_adventure_victory.json: row 0:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count of one error belongs to this Load alone.
        Engine::LogCapture log;
        const std::optional<std::string> error = victory.Load(c.text);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_EQ(log.count(Engine::LogLevel::Error, "VictoryManager: "), 1);
        // The five rows of the good table are still there: a failed Load leaves the previous table
        // in use.
        EXPECT_EQ(VictoryManager::m_listVictory.size(), 5U);
    }
}

} // namespace

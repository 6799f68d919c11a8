// The debug panels' texts: the player search, the counter pairings' rows,
// the card rows, the unit rows, the hit-point label and the counter line
// between two card rows.

#include "ModelScenario.h"

#include "NetPacket.pb.h"
#include "battle/loop/BattleWorld.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/card/CardData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/modes/ai/PlayerAI.h"
#include "engine/DebugUi.h"
#include "tools/panels/DebugPanelSet.h"
#include "tools/panels/DebugPanelText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::DebugCardLine;
using HotFix_Common::DebugPanelText;
using HotFix_Common::DebugPlayers;
using HotFix_Common::PanelColor;

// Checks the debug panels' output at two levels. The text, colour and line functions are called
// directly with hand-made cards, players and numbers, and the whole panel set is drawn through a
// fake widget layer that keeps window titles and text lines. The panel set looks for its players
// in the global battle, so the fixture resets that battle before and after a test, and Team adds
// to its troop manager. Tests that touch neither cards nor teams do without the fixture.
TEST(DebugCardLine, LiesBetweenTheRowsFacingDown)
{
    // (sx, sy) and (ex, ey) are the two rows' positions, `width` is the row width; the last three
    // fields are the expected results.
    struct Case {
        const char* name;
        float sx, sy, ex, ey, width;
        float angle, height, y;
    };
    // Row width 100: the line runs from start x + 50 to end x - 50.
    const Case cases[] = {
        {"ends that meet", -50, 0, 50, 0, 100, 0.0F, 1.0F, -13.0F},
        {"straight down", -50, 0, 50, -40, 100, 0.0F, 40.0F, -33.0F},
        {"down and right", -50, 0, 80, -30, 100, -45.0F, std::sqrt(1800.0F), -28.0F},
        {"down and left", -50, 0, 20, -30, 100, 45.0F, std::sqrt(1800.0F), -28.0F},
        {"straight up", -50, 0, 50, 30, 100, 180.0F, 30.0F, 2.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DebugCardLine line = DebugCardLine::Between(c.sx, c.sy, c.ex, c.ey, c.width);
        // The angle is measured from straight down, and turning to the right is negative. For
        // "down and right" the line runs from -50 + 50 = 0 to 80 - 50 = 30 in x and falls by 30,
        // which gives -45.
        EXPECT_NEAR(line.angle, c.angle, 1e-4);
        EXPECT_FLOAT_EQ(line.width, 4.0F);
        // The height is the line's length: for "down and right" sqrt(30 * 30 + 30 * 30) =
        // sqrt(1800). Where both ends meet the length would be 0, yet the height is 1.
        EXPECT_NEAR(line.height, c.height, 1e-4);
        // The same in all five cases, although the rows' x values differ between them.
        EXPECT_FLOAT_EQ(line.x, 175.0F);
        // Half way between the rows, less 13: for "straight down" (0 - 40) / 2 - 13 = -33, for
        // "straight up" (0 + 30) / 2 - 13 = 2.
        EXPECT_FLOAT_EQ(line.y, c.y);
    }
}

class DebugPanelTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests look up cards by id, so the tables must be loaded first; a fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(ModelScenario::LoadScenarioTables());
        HotFix_Common::ResetBattle(Packet::ROOM_SINGLE);
    }
    void TearDown() override { HotFix_Common::ResetBattle(Packet::ROOM_SINGLE); }

    // A team of one player, a computer player when `ai`.
    HotFix_Common::Player* Team(std::int32_t id, bool ai)
    {
        // The player's id is ten times the team's, so team 2 holds player 20 and ids stay distinct
        // between teams.
        auto troop = std::make_unique<HotFix_Common::Troop>(id);
        std::unique_ptr<HotFix_Common::Player> player;
        if (ai) {
            player = std::make_unique<HotFix_Common::PlayerAI>(id * 10, 0, Packet::PlayerPacket());
            player->m_bAiOpen = true;
        } else {
            player = std::make_unique<HotFix_Common::Player>(id * 10, 0);
        }
        // Taken before the troop moves into the manager. Moving the unique_ptr leaves the troop
        // and its player where they are, so the pointer stays good while the battle keeps the
        // team.
        HotFix_Common::Player* made = troop->addPlayer(std::move(player));
        HotFix_Common::GameData::g_troopManager->addTroop(std::move(troop));
        return made;
    }
};

TEST_F(DebugPanelTextTest, PlayersAreFoundPastTheTreasureTeamFirstAndLast)
{
    // With no teams the search returns null instead of failing.
    EXPECT_EQ(DebugPlayers::Find(HotFix_Common::GameData::g_troopManager).firstAi, nullptr);
    // The treasure team first, with a computer player that must not count.
    Team(HotFix_Common::TroopManager::TreasureTroopId, true);
    auto* human1 = Team(1, false);
    EXPECT_EQ(DebugPlayers::Find(HotFix_Common::GameData::g_troopManager).firstHuman, human1)
        << "two teams, the treasure team among them";
    // Computer and human players alternate from here, so that first and last are different players
    // for both kinds: 2 and 4 for the computer, 1 and 3 for the human.
    auto* ai2 = Team(2, true);
    auto* human3 = Team(3, false);
    auto* ai4 = Team(4, true);
    const DebugPlayers found = DebugPlayers::Find(HotFix_Common::GameData::g_troopManager);
    EXPECT_EQ(found.firstAi, ai2);
    EXPECT_EQ(found.lastAi, ai4);
    EXPECT_EQ(found.firstHuman, human1);
    EXPECT_EQ(found.lastHuman, human3);
    EXPECT_EQ(DebugPanelText::AIState(*found.firstAi), "当前AI行为空") << "no state machine before OnInit";
    EXPECT_EQ(DebugPanelText::AgainstCardDetail(*found.firstAi), (std::array<std::string, 2>{"card: -", "unit: -"}));
    // The pair is the last computer player and the last human player. Neither has been
    // initialised, so there are no times to show.
    EXPECT_FALSE(DebugPanelText::ForcePickTreasureTimes(*found.lastAi, *found.lastHuman))
        << "nothing without the AI state manager";
    EXPECT_FALSE(DebugPanelText::HeroStatus(*found.firstAi)) << "no hero";
}

TEST_F(DebugPanelTextTest, APairingRowCarriesItsMarkCardsAndKinds)
{
    const auto card =
        std::make_shared<HotFix_Common::CardData>(1, HotFix_Common::CardManager::Instance().getCardById(101), 1, 0);
    const auto answer =
        std::make_shared<HotFix_Common::CardData>(2, HotFix_Common::CardManager::Instance().getCardById(201), 1, 0);
    struct Case {
        std::int32_t onTop;
        const char* mark;
    };
    // The value 2 is there to show that only exactly 1 and -1 give an arrow; any other number
    // falls back to the dash.
    for (const Case c : {Case{1, "↑"}, Case{-1, "↓"}, Case{0, "-"}, Case{2, "-"}}) {
        SCOPED_TRACE(c.onTop);
        const std::shared_ptr<HotFix_Common::AIAgainstCard> pairing = HotFix_Common::AIAgainstCard::Link(
            card, answer, /*targetDistance*/ 2, /*positionType*/ 6, HotFix_Common::AIAgainstCard::AIPlace);
        // Link has no parameter for the mark, so it is set on the finished pairing.
        pairing->m_bFixOnTop = c.onTop;
        const HotFix_Common::PanelLine row = DebugPanelText::AgainstItem(*pairing);
        // The card to be answered stands left of the arrow and the answer right of it. With onTop
        // 1 the whole row reads "↑101<-201AIPlace,Max_Enemy_Unit,Attack_Distance": the kinds
        // appear as names, not as the numbers given to Link.
        EXPECT_EQ(row.text, std::string(c.mark) + "101<-201AIPlace,Max_Enemy_Unit,Attack_Distance");
        EXPECT_EQ(row.color, PanelColor::Black);
    }
}

TEST_F(DebugPanelTextTest, CardAndUnitRows)
{
    // A null card or unit is a valid input and stands for an empty row.
    EXPECT_EQ(DebugPanelText::CardItem(nullptr).text, "-");
    EXPECT_EQ(DebugPanelText::UnitItem(nullptr).text, "-");
    auto card =
        std::make_shared<HotFix_Common::CardData>(1, HotFix_Common::CardManager::Instance().getCardById(103), 1, 0);
    // 7.75 tells cutting off from rounding: the row shows 7, where rounding would show 8.
    card->m_fInListTime = LockStep::Fix64(7.75);
    const HotFix_Common::PanelLine row = DebugPanelText::CardItem(card.get());
    EXPECT_EQ(row.text, "103(7)") << "name and whole seconds only: no pairing, no view";
    EXPECT_EQ(row.color, PanelColor::Black);

    auto* human = Team(1, false);
    human->m_cardsInHands.m_listNormalCard = {card};
    // The same card is in the deck twice and in the hand once, so the rows below show position
    // only; the search does not drop duplicates.
    human->m_listDecks = {card, card};
    const auto rows = DebugPanelText::CardRows(*human);
    // Hand cards start at row 0 and the deck at row 5. One hand card leaves row 1 null, and two
    // deck cards fill rows 5 and 6 and leave row 7 null.
    EXPECT_EQ(rows[0], card);
    EXPECT_EQ(rows[1], nullptr);
    EXPECT_EQ(rows[5], card) << "the deck from row 5";
    EXPECT_EQ(rows[6], card);
    EXPECT_EQ(rows[7], nullptr);
    // The number of unit rows is fixed; a player without units still gets the full count.
    EXPECT_EQ(DebugPanelText::PlayerUnits(*human).size(), DebugPanelText::kUnitRows);
}

TEST(DebugPanelTextLabels, HitPointAndSeconds)
{
    // The ratio is a global, so it is kept here and put back after the two hit-point checks.
    const std::int32_t ratio = HotFix_Common::GameData::g_nDistanceRatio;
    HotFix_Common::GameData::g_nDistanceRatio = 100;
    // The bracket holds value * ratio / render scale: 0.5 * 100 / 2 = 25.
    EXPECT_EQ(DebugPanelText::HitPoint(0.5F, 2.0F), "0.50(25.00)");
    EXPECT_EQ(DebugPanelText::HitPoint(1.0F, 0.0F), "1.00(0.00)") << "a render scale of 0 divides nothing";
    HotFix_Common::GameData::g_nDistanceRatio = ratio;
    EXPECT_EQ(DebugPanelText::Seconds(LockStep::Fix64(1.5)), "1.50");
}

// The panel windows through a recording of the debug widgets.
class RecordingUi final : public Engine::DebugUi {
public:
    // The title is kept for closed windows too. Returning place.open lets the panel set treat a
    // window as open or closed by its own setting.
    bool begin(std::string_view title, const Engine::DebugWindowPlace& place) override
    {
        windows.emplace_back(title);
        return place.open;
    }
    void end() override {}
    // The colour is dropped; the tests of single rows check colours.
    void text(std::string_view line, const Engine::Color&) override { lines.emplace_back(line); }
    void sameLine() override {}
    // This and the widgets below report no input, so drawing the panels never acts as if a user
    // had clicked or edited something.
    bool button(std::string_view) override { return false; }
    bool slider(std::string_view, float&, float, float) override { return false; }
    bool combo(std::string_view, int&, const std::vector<std::string>&) override { return false; }
    bool inputText(std::string_view, std::string&) override { return false; }
    bool checkbox(std::string_view, bool&) override { return false; }

    // Both lists grow over successive draws, since the recorder does not clear them itself.
    std::vector<std::string> windows;
    std::vector<std::string> lines;
};

TEST_F(DebugPanelTextTest, TheWindowsShowTheComputerPlayerOnceFound)
{
    HotFix_Common::DebugPanelSet panels(nullptr);
    RecordingUi ui;
    panels.Draw(ui);
    // The count is taken after a single draw, because titles from a second one would be added to
    // it.
    EXPECT_EQ(ui.windows.size(), 8u);
    EXPECT_TRUE(ui.lines.empty()) << "no teams: the open AI window is empty";
    Team(1, false);
    auto* ai = Team(2, true);
    ui.lines.clear();
    panels.Draw(ui);
    EXPECT_EQ(panels.Players().firstAi, ai);
    // Fatal when empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(ui.lines.empty());
    EXPECT_EQ(ui.lines.front(), "当前AI行为空");
    // Held while in its team: a computer player joining later is not taken.
    Team(3, true);
    panels.Draw(ui);
    EXPECT_EQ(panels.Players().firstAi, ai);
    // The battle over, the held players are let go.
    HotFix_Common::ResetBattle(Packet::ROOM_SINGLE);
    // The reset replaces the battle behind the panels' held pointers, so this draw has to notice
    // it and let them go before anything reads them.
    panels.Draw(ui);
    EXPECT_EQ(panels.Players().firstAi, nullptr);
    EXPECT_EQ(panels.Players().lastHuman, nullptr);
}

} // namespace

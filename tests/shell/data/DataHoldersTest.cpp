/*
 * Checks the shell's data records and two small scene components directly from C++, without Lua.
 * Reward texts are parsed against the process-wide card table, so the tests that need cards load
 * it first. The prompt record and the resource version are process-wide too, and the tests that
 * change them put them back. The component tests run on the stepped runtime of the shared fixture,
 * where a change shows either at once or after a stepped frame.
 */
#include "ModelScenario.h"
#include "ShellTestSupport.h"

#include "battle/model/card/CardManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/update/VersionConfig.h"
#include "shell/data/ChallengeInfo.h"
#include "shell/data/GameResult.h"
#include "shell/data/PromptData.h"
#include "shell/data/RewardItem.h"
#include "shell/data/SelectTroopControl.h"
#include "shell/data/ShowVersion.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using ShellTest::ShellFixture;

TEST(RewardItemTest, ParsesTheRewardText)
{
    // These are plain tests without a fixture, so each loads the card table itself; "1 101 1"
    // cannot be resolved without it.
    ASSERT_EQ(HotFix_Common::CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
    using Text = std::optional<std::string>;
    struct Case {
        const char* text;
        int type, id, amount;
        Text frame, icon, name, desc;
        bool card;
    };
    // An unset optional differs from an empty string. "3 9 1" has an empty icon but no name at
    // all, while "3 1 500" has a name that is empty. Pieces after the third are ignored, as the
    // last case shows.
    const Text unset;
    const Case cases[] = {
        {"3 1 500", 3, 1, 500, "Frame_ItemFrame02_Color_Yellow", "Icon_Gold", "", "", false},
        {"3 2 7", 3, 2, 7, "Frame_ItemFrame02_Color_Purple", "Icon_Stone", "", "", false},
        {"3 3 1", 3, 3, 1, "Frame_ItemFrame02_Color_Green", "Icon_Money", "", "", false},
        {"3 4 20", 3, 4, 20, "frame_2", "icon_chip", "", "", false},
        {"3 9 1", 3, 9, 1, "frame_2", "", unset, unset, false},
        {"2 1001 3", 2, 1001, 3, "frame_2", "1001", unset, unset, false},
        {"1 101 1", 1, 101, 1, "frame_1", "101", "", "", true},
        {"5 7 8", 5, 7, 8, unset, "", unset, unset, false},
        {"3 1 500 extra pieces", 3, 1, 500, "Frame_ItemFrame02_Color_Yellow", "Icon_Gold", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RewardItem r(c.text);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.Amount, c.amount);
        EXPECT_EQ(r.frame, c.frame);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.desc, c.desc);
        EXPECT_EQ(r.cardBase != nullptr, c.card);
        EXPECT_EQ(r.url, unset);
    }
    EXPECT_EQ(RewardItem().icon, unset);
}

TEST(RewardItemTest, RefusesBadTextsAndUnknownCards)
{
    ASSERT_EQ(HotFix_Common::CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
    // In order: an empty piece between two spaces, too few pieces, no text, a letter for the id,
    // the letter O in place of zeros, an amount beyond 32 bits, and a leading space. None of them
    // is trimmed or repaired.
    for (const char* text : {"3  1 500", "3 1", "", "3 x 500", "3 1 5OO", "3 1 99999999999", " 3 1 500"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(RewardItem{text}, std::invalid_argument);
    }
    try {
        // The text is well formed here, but no card has the id 999. That is a ScriptError, and its
        // message must name the id.
        RewardItem card("1 999 1");
        FAIL() << "an unknown card was taken";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("999"), std::string::npos) << e.what();
    }
}

TEST(PromptDataTest, OneRecordForEveryCallerAndSetDataKeepsTheFlag)
{
    PromptData::ResetForTests();
    PromptData* seen[8] = {};
    std::vector<std::thread> callers;
    // slot is a reference into seen, so each thread writes an element of its own and no lock is
    // needed. The array is read only after every thread has been joined.
    for (PromptData*& slot : seen)
        callers.emplace_back([&slot] { slot = PromptData::Instance(); });
    for (std::thread& t : callers)
        t.join();
    for (PromptData* p : seen)
        EXPECT_EQ(p, seen[0]);
    PromptData& data = *PromptData::Instance();
    data.bUpdate = true;
    data.setData({1.0F, 2.0F, 3.0F}, "hello", "item_7");
    EXPECT_EQ(data.text, "hello");
    EXPECT_EQ(data.url, "item_7");
    EXPECT_EQ(data.point.y, 2.0F);
    // setData replaces the point, text and url but leaves bUpdate as the caller set it before.
    EXPECT_TRUE(data.bUpdate);
    PromptData::ResetForTests();
}

TEST(GameResultTest, PlainRecords)
{
    GameResult result;
    EXPECT_TRUE(result.Scores.empty());
    const PlayerInfo p;
    EXPECT_EQ(p.PlayerId, 0);
    EXPECT_EQ(p.NickName, "");
    EXPECT_EQ(p.DestroyTowerTimes, 0);
    // The numbers behind the enums are pinned: QuickStart must stay 2, and the room type keeps the
    // 3 it was given.
    const ChallengeInfo challenge(ChallengeType::QuickStart, static_cast<Packet::RoomType>(3));
    EXPECT_EQ(static_cast<int>(challenge.type), 2);
    EXPECT_EQ(static_cast<int>(challenge.roomType), 3);
}

using DataWidgets = ShellFixture;

TEST_F(DataWidgets, TheVersionLabelFollowsTheResourceVersion)
{
    // The version is a static shared with other tests. The checks below are EXPECTs, which do not
    // leave the function, so the restoring line at the end is reached even when one fails.
    const std::string oldRes = VersionConfig::res_version;
    Engine::GameObject* label = runtime().createObject("Version");
    auto* text = label->addComponent<Engine::Text>();
    label->addComponent<ShowVersion>();
    frames(1);
    EXPECT_EQ(text->text(), "1.38 build 251204.1");
    VersionConfig::res_version = "251230.2";
    // One frame is enough for the label to pick up the new version; nothing has to notify it.
    frames(1);
    EXPECT_EQ(text->text(), "1.38 build 251230.2");
    VersionConfig::res_version = oldRes;
}

TEST_F(DataWidgets, TheTroopPanelClosesOnItsButtonAndFailsWithoutIt)
{
    Engine::GameObject* panel = runtime().createObject("SelectTroop");
    Engine::GameObject* close = runtime().createObject("btnClose", &panel->transform());
    auto* button = close->addComponent<Engine::Button>();
    panel->addComponent<SelectTroopControl>();
    // No frame is stepped between adding the control and the press, so the control must hook its
    // button while it is being added.
    button->press();
    EXPECT_FALSE(panel->activeSelf());

    Engine::GameObject* bare = runtime().createObject("Bare");
    // Without the button the failure is an entry in the log, not an exception that reaches the
    // test.
    bare->addComponent<SelectTroopControl>();
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "btnClose"), 1);
}

} // namespace

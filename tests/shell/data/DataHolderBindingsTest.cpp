// The data holders as the hot-fix assembly makes and reads them: Lua
// modules run through the host (a domain with the one-time registrations
// and the shell's bindings), and native code reads what Lua filled.

#include "ModelScenario.h"
#include "ShellTestSupport.h"

#include "battle/model/card/CardManager.h"
#include "engine/GameObject.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "hotfix/NativeClass.h"
#include "shell/data/DataHolderBindings.h"
#include "shell/data/GameResult.h"
#include "shell/data/PromptData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;

// The tests reach these functions through call(), which looks a method up by name and argument
// count, so a changed parameter list here needs the same change in the tests. show() spells nil as
// "nil", which keeps an unset field apart from an empty one: in "3|9|1|frame_2||nil|nil|nil" the
// icon is the empty text and the name was not set at all.
const char* kAssembly = R"lua(--hotfix-assembly 1
--@module T.Holders
local H = hotfix.class("T.Holders")
local function show(v) return v == nil and "nil" or tostring(v) end
function H.Reward(text)
    local r = RewardItem.New(text)
    return table.concat({show(r.type), show(r.id), show(r.Amount), show(r.frame), show(r.icon),
        show(r.name), show(r.desc), show(r.url)}, "|")
end
function H.EmptyReward()
    local r = RewardItem()
    r.icon = "Icon_Gold"
    r.Amount = 3
    return show(r.icon) .. "|" .. show(r.frame) .. "|" .. r.Amount
end
function H.Player(id, name)
    local p = PlayerInfo.New()
    p.PlayerId = id
    p.NickName = name
    p.Win = 1
    p.KillTimes = 4
    return p
end
function H.Result()
    local result = GameResult.New()
    result:AddScore(H.Player(1001, "Blue"))
    local other = H.Player(1002, "Red")
    other.Win = 0
    result:AddScore(other)
    -- Rows read back are copies: changing one leaves the result as it is.
    result.Scores[1].NickName = "changed"
    return result
end
function H.ResultText(result)
    local parts = {}
    for i, row in ipairs(result.Scores) do
        parts[i] = row.PlayerId .. ":" .. row.NickName .. ":" .. row.Win
    end
    return result:Count() .. " " .. table.concat(parts, ",")
end
function H.Prompt()
    local prompt = PromptData.Instance()
    prompt:setData({1, 2.5, 3}, "the prompt", "icon_chip")
    prompt.bUpdate = true
    local p = PromptData.Instance().point
    return tostring(PromptData.Instance() == prompt) .. " " .. p[1] .. "," .. p[2] .. "," .. p[3]
end
function H.Set(object, field, value) object[field] = value end
function H.Get(object, field) return object[field] end
function H.Card(card, id, name, percent)
    local view = LoadingProgressView.New(card)
    view:Show(H.Player(id, name))
    view:ShowProgress(percent)
    return view
end
return H
)lua";

// Each test gets its own Lua domain, while the card table and the prompt record are shared by the
// process. The table is loaded because a reward of type 1 looks its card up there.
class DataHolderLua : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it creates the runtime and clears the shared domain. The Lua
        // domain made below is kept in this fixture, and the tests invoke it directly.
        ShellFixture::SetUp();
        // The record outlives a single test, so it is reset here and again in TearDown to keep one
        // test's prompt out of the next.
        PromptData::ResetForTests();
        // InitAsync answers with an optional error, and nullopt means the table was read. If this
        // assertion fails, SetUp returns early and gtest skips the test body but still runs
        // TearDown, where resetting a null domain does nothing.
        ASSERT_EQ(HotFix_Common::CardManager::Instance().InitAsync(ModelScenario::kCardTable), std::nullopt);
        domain = std::make_shared<LuaInterpreterDomain>();
        // The assembly goes in before the bindings. That works for names such as RewardItem
        // because they are read inside the function bodies, when a test calls them, and not while
        // the module is being loaded.
        domain->loadAssembly(kAssembly);
        HotFixRegistrations::Register(*domain);
        ::DataHolderBindings::Register(*domain);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the domain is let go while the runtime still exists, since a
        // script view may refer to scene objects such as the loading card.
        domain.reset();
        PromptData::ResetForTests();
        ShellFixture::TearDown();
    }
    ScriptValue call(const char* name, std::vector<ScriptValue> args = {})
    {
        // The argument count is part of the lookup, so H.Player is found only when two arguments
        // are passed.
        const InterpreterMethod* method =
            domain->getMethod(domain->getType("T.Holders"), name, static_cast<int>(args.size()));
        // This is not a ScriptError, so error() does not catch it. A misspelt function name
        // therefore fails the test instead of passing for an error raised by the script.
        if (method == nullptr)
            throw std::invalid_argument(std::string("T.Holders has no ") + name);
        // The empty ScriptValue stands where an instance would go: the functions of H are declared
        // with a dot and take no self.
        return domain->invoke(*method, ScriptValue(), args);
    }
    std::string text(const char* name, std::vector<ScriptValue> args = {})
    {
        // A result that is not a text becomes a visible marker, so the comparison in the test
        // fails with a readable value instead of a null dereference.
        const ScriptValue value = call(name, std::move(args));
        return value.asText() ? *value.asText() : "(no text)";
    }
    // The error message a call raises, empty when it raises none.
    std::string error(const char* name, std::vector<ScriptValue> args)
    {
        // Only ScriptError is turned into a message; another exception passes through and fails
        // the test. The call's result is dropped.
        try {
            call(name, std::move(args));
        } catch (const ScriptError& e) {
            return e.what();
        }
        return {};
    }

    std::shared_ptr<LuaInterpreterDomain> domain;
};

TEST_F(DataHolderLua, LuaMakesRewardsFromTheirText)
{
    // The text is type, id and amount. For type 3 the id picks frame and icon: 1 gives the yellow
    // frame and Icon_Gold, while 9, which has no icon, gets frame_2 and an empty icon. Type 2 uses
    // the id itself as the icon, so "2 1001 3" reads 1001 twice. Type 5 leaves the frame unset.
    const struct {
        const char* text;
        const char* read; // type|id|Amount|frame|icon|name|desc|url
    } cases[] = {
        {"3 1 500", "3|1|500|Frame_ItemFrame02_Color_Yellow|Icon_Gold|||nil"},
        {"3 4 20", "3|4|20|frame_2|icon_chip|||nil"},
        {"3 9 1", "3|9|1|frame_2||nil|nil|nil"},
        {"2 1001 3", "2|1001|3|frame_2|1001|nil|nil|nil"},
        {"5 7 8", "5|7|8|nil||nil|nil|nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text("Reward", {c.text}), c.read);
    }
    // A card of the card table: its frame and its id as the icon.
    EXPECT_TRUE(text("Reward", {"1 101 1"}).starts_with("1|101|1|frame_1|101|"));
    // H.EmptyReward joins Amount without show(), so the field must come back as a number or a
    // text; nil would raise an error in Lua. The frame was not assigned and stays nil.
    EXPECT_EQ(text("EmptyReward"), "Icon_Gold|nil|3");
}

TEST_F(DataHolderLua, ABadRewardIsAScriptErrorNamingWhatIsWrong)
{
    EXPECT_NE(error("Reward", {"1 999 1"}).find("card 999"), std::string::npos) << error("Reward", {"1 999 1"});
    // Two spaces are not folded into one, and the message quotes the whole text as it was given.
    EXPECT_NE(error("Reward", {"3  1 500"}).find("3  1 500"), std::string::npos);
    EXPECT_NE(error("Reward", {"3 1"}).find("fewer than three"), std::string::npos);
    // An integer is refused here even though Lua itself would readily turn a number into a string.
    EXPECT_NE(error("Reward", {ScriptValue(std::int64_t{3})}).find("a text is expected"), std::string::npos);
}

TEST_F(DataHolderLua, NativeCodeReadsTheResultLuaFilled)
{
    // The script value must stay in scope for the whole test, because the pointers and the
    // reference taken below all lead into the object it holds.
    const ScriptValue result = call("Result");
    const auto* object = result.asObject();
    ASSERT_NE(object, nullptr);
    // The cast succeeds only if Lua handed back the C++ GameResult in its wrapper; a Lua table
    // with the same fields would give null.
    const auto* native = dynamic_cast<const NativeValue<GameResult>*>(object->get());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->type().fullName(), "GameResult");
    const GameResult& read = native->value();
    ASSERT_EQ(read.Scores.size(), 2U);
    EXPECT_EQ(read.Scores[0].PlayerId, 1001);
    // Lua counts from 1, so this is the row the script read as Scores[1] and renamed to "changed".
    // The name is still Blue because the script wrote to a copy.
    EXPECT_EQ(read.Scores[0].NickName, "Blue");
    EXPECT_EQ(read.Scores[0].Win, 1);
    EXPECT_EQ(read.Scores[0].KillTimes, 4);
    EXPECT_EQ(read.Scores[1].NickName, "Red");
    // H.Player sets Win to 1 for everyone; the script changed it to 0 before AddScore took the
    // row.
    EXPECT_EQ(read.Scores[1].Win, 0);
    // The same native value goes back to Lua, not a copy.
    EXPECT_EQ(text("ResultText", {result}), "2 1001:Blue:1,1002:Red:0");
}

TEST_F(DataHolderLua, WrongMembersAndValuesAreScriptErrors)
{
    // One player goes through all the cases in order, so a refused value must leave it as it was
    // for the check after the loop.
    const ScriptValue player = call("Player", {ScriptValue(std::int64_t{7}), "Seven"});
    const struct {
        const char* name;
        const char* field;
        ScriptValue value;
        const char* message; // empty: no error
    } cases[] = {
        {"a whole number as a float", "PlayerId", ScriptValue(8.0), ""},
        {"a fraction", "PlayerId", ScriptValue(8.5), "PlayerInfo.PlayerId: a whole number is expected"},
        {"a text for a number", "Frame", ScriptValue("one"), "PlayerInfo.Frame: a whole number is expected"},
        {"out of range", "Win", ScriptValue(std::int64_t{1} << 40), "outside the 32-bit range"},
        {"a number for a text", "NickName", ScriptValue(std::int64_t{1}), "PlayerInfo.NickName: a text is expected"},
        {"no such field", "Nick", ScriptValue("x"), "PlayerInfo has no property Nick"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = error("Set", {player, c.field, c.value});
        // The empty message needs its own branch: find("") matches at position 0 in every string,
        // so the other check would pass even when an error was raised.
        if (std::string(c.message).empty())
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // The first case stored 8.0 over the original 7, and the refused 8.5 after it changed nothing.
    // The value comes back as an integer, not as the float that was assigned.
    const ScriptValue id = call("Get", {player, "PlayerId"});
    ASSERT_NE(id.asInt(), nullptr);
    EXPECT_EQ(*id.asInt(), 8);
    // Reading an unknown name is reported as "no member", whereas writing one, in the last case
    // above, is "no property".
    EXPECT_NE(error("Get", {player, "Nick"}).find("PlayerInfo has no member Nick"), std::string::npos);
    EXPECT_NE(error("Set", {call("Result"), "Scores", ScriptValue(std::int64_t{1})}).find("a list of PlayerInfo"),
              std::string::npos);
}

TEST_F(DataHolderLua, ThePromptRecordIsTheOneNativeCodeShows)
{
    // The script passed the whole numbers 1 and 3, yet they read back as 1.0 and 3.0, because the
    // point stores floats and Lua prints a whole float with its fraction. The leading "true" says
    // that two calls to Instance() compare equal in Lua.
    EXPECT_EQ(text("Prompt"), "true 1.0,2.5,3.0");
    const PromptData* prompt = PromptData::Instance();
    EXPECT_EQ(prompt->text, "the prompt");
    EXPECT_EQ(prompt->url, "icon_chip");
    EXPECT_TRUE(prompt->bUpdate);
    EXPECT_FLOAT_EQ(prompt->point.y, 2.5F);
}

TEST_F(DataHolderLua, ALoadingCardShowsThePlayerLuaGaveIt)
{
    // The card is built with its children before the script runs, because the view is made over it
    // and fills lblName, lblVal and Scrollbar. The two labels are of different text types.
    Engine::GameObject* card = runtime().createObject("Card");
    runtime().createObject("lblName", &card->transform())->addComponent<Engine::Text>();
    runtime().createObject("lblVal", &card->transform())->addComponent<Engine::MeshText>();
    auto* bar = runtime().createObject("Scrollbar", &card->transform())->addComponent<Engine::Scrollbar>();
    call("Card", {ScriptValue(card), ScriptValue(std::int64_t{1002}), "Red", ScriptValue(45.5)});
    EXPECT_EQ(card->transform().find("lblName")->gameObject().getComponent<Engine::Text>()->text(), "Red");
    EXPECT_EQ(card->transform().find("lblVal")->gameObject().getComponent<Engine::MeshText>()->text(), "45.5%");
    // The label shows the percentage as given, but the bar takes a fraction: 45.5 / 100 = 0.455.
    EXPECT_FLOAT_EQ(bar->size(), 0.455F);
    // A percentage that is no number, and a card over nothing, are the script's errors.
    EXPECT_NE(error("Card", {ScriptValue(card), ScriptValue(std::int64_t{1}), "x", ScriptValue(std::nan(""))})
                  .find("the percentage is not finite"),
              std::string::npos);
    // H.Card calls Show before ShowProgress, so the refused call had already got as far as the
    // name. The progress label keeps the text of the earlier call.
    EXPECT_EQ(card->transform().find("lblVal")->gameObject().getComponent<Engine::MeshText>()->text(), "45.5%");
    EXPECT_NE(error("Card", {ScriptValue(), ScriptValue(std::int64_t{1}), "x", ScriptValue(1.0)})
                  .find("LoadingProgressView.New: the card is no scene object"),
              std::string::npos);
}

} // namespace

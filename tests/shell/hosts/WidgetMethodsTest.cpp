// The widget operations the hot-fix screens call through the host's native
// methods: good calls reach the widget, bad arguments come back to the
// script as an error naming the operation and the reason.

#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "shell/widgets/CardJumpOut.h"
#include "shell/widgets/RadioButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;

const char* kAssembly = R"lua(--hotfix-assembly 1
--@module T.Widgets
local W = hotfix.class("T.Widgets")
function W.Rewards(go, rewards) go:GetComponent("CardJumpOut"):SetRewardsData(rewards) end
function W.Left(go) return go:GetComponent("CardJumpOut"):RewardsLeft() end
function W.Parts(go, parts) go:GetComponent("CardJumpOut"):SetParts(parts) end
function W.Id(go, id)
    local radio = go:GetComponent("RadioButton")
    radio:SetId(id)
    return radio:GetId()
end
return W
)lua";

class WidgetMethods : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        domain = std::make_shared<LuaInterpreterDomain>();
        domain->loadAssembly(kAssembly);
        HotFixRegistrations::Register(*domain);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        domain.reset();
    }
    ScriptValue call(const char* name, std::vector<ScriptValue> args)
    {
        const InterpreterMethod* method =
            domain->getMethod(domain->getType("T.Widgets"), name, static_cast<int>(args.size()));
        EXPECT_NE(method, nullptr) << name;
        return domain->invoke(*method, ScriptValue(), args);
    }
    std::string errorOf(const char* name, std::vector<ScriptValue> args)
    {
        try {
            call(name, std::move(args));
        } catch (const ScriptError& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::shared_ptr<LuaInterpreterDomain> domain;
};

TEST_F(WidgetMethods, TheChestRevealTakesItsRewardsAsTexts)
{
    Engine::GameObject* go = runtime().createObject("Chest");
    go->addComponent<CardJumpOut>();
    call("Rewards", {ScriptValue(go), ScriptValue(ScriptValue::List{"3 1 500", "3 2 20"})});
    EXPECT_EQ(call("Left", {ScriptValue(go)}), ScriptValue(1)) << "the first is on display";
}

TEST_F(WidgetMethods, BadArgumentsComeBackAsErrors)
{
    Engine::GameObject* chest = runtime().createObject("Chest");
    chest->addComponent<CardJumpOut>();
    Engine::GameObject* plain = runtime().createObject("Plain");
    Engine::GameObject* radio = runtime().createObject("Radio");
    radio->addComponent<RadioButton>();
    const struct {
        const char* name;
        const char* method;
        std::vector<ScriptValue> args;
        const char* reason;
    } cases[] = {
        {"a reward of two pieces",
         "Rewards",
         {ScriptValue(chest), ScriptValue(ScriptValue::List{"3 1"})},
         "fewer than three pieces"},
        {"an amount that is no number",
         "Rewards",
         {ScriptValue(chest), ScriptValue(ScriptValue::List{"3 1 x"})},
         "is no decimal number"},
        {"a reward that is no text",
         "Rewards",
         {ScriptValue(chest), ScriptValue(ScriptValue::List{5})},
         "a text is expected"},
        {"rewards that are no list", "Rewards", {ScriptValue(chest), "3 1 5"}, "a list is expected"},
        {"no parts", "Parts", {ScriptValue(chest), ScriptValue(ScriptValue::List{})}, "the amount label is missing"},
        {"a part without its component",
         "Parts",
         {ScriptValue(chest), ScriptValue(ScriptValue::List{plain})},
         "has no such component"},
        {"an id that is no number", "Id", {ScriptValue(radio), "one"}, "a whole number is expected"},
        {"an id beyond 32 bits", "Id", {ScriptValue(radio), ScriptValue(std::int64_t{1} << 40)}, "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = errorOf(c.method, c.args);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(call("Id", {ScriptValue(radio), 3}), ScriptValue(3));
}

} // namespace

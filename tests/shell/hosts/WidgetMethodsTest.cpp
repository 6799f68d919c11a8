// The widget operations the hot-fix screens call through the host's native
// methods: good calls reach the widget, bad arguments come back to the
// script as an error naming the operation and the reason.

#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "services/ui/SliderView.h"
#include "shell/views/AdventureTowerView.h"
#include "shell/widgets/CardJumpOut.h"
#include "shell/widgets/RadioButton.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using ShellTest::ShellFixture;

// Each function fetches its component by name from the object it is given and calls native methods
// on it. Functions such as Id and Slide read the value back, so a test sees what the widget kept
// rather than what was sent. Heard returns straight after SetValue and therefore relies on the
// listener being called during that call.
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
function W.Slide(go, v)
    local slider = go:GetComponent("Slider")
    slider:SetValue(v)
    return slider:GetValue()
end
function W.Listen(go, f) go:GetComponent("SliderView"):AddValueChangedListener(f) end
function W.Heard(go)
    go:GetComponent("SliderView"):AddValueChangedListener(function(v) W.heard = v end)
    go:GetComponent("Slider"):SetValue(0.25)
    return W.heard
end
function W.Tower(go, id, name)
    local tower = go:GetComponent("AdventureTowerView")
    tower:SetId(id)
    tower:SetName(name)
    return tower:GetId()
end
return W
)lua";

// The functions are invoked directly on this domain, so unlike the screen host tests it is never
// made the shared one.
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
    // Finds the function by name and argument count, with the game object counted as an argument.
    // The functions are static, hence the empty instance.
    ScriptValue call(const char* name, std::vector<ScriptValue> args)
    {
        const InterpreterMethod* method =
            domain->getMethod(domain->getType("T.Widgets"), name, static_cast<int>(args.size()));
        EXPECT_NE(method, nullptr) << name;
        return domain->invoke(*method, ScriptValue(), args);
    }
    // Turns the script error into its text. Other exception types pass through and fail the test,
    // and the fallback text contains none of the expected reasons, so a call that wrongly succeeds
    // fails too.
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
    // Of the two rewards given, the first is already showing, which leaves 2 - 1 = 1.
    EXPECT_EQ(call("Left", {ScriptValue(go)}), ScriptValue(1)) << "the first is on display";
}

TEST_F(WidgetMethods, BadArgumentsComeBackAsErrors)
{
    Engine::GameObject* chest = runtime().createObject("Chest");
    chest->addComponent<CardJumpOut>();
    // Carries no widget, so it can serve as a part that lacks the required component.
    Engine::GameObject* plain = runtime().createObject("Plain");
    Engine::GameObject* radio = runtime().createObject("Radio");
    radio->addComponent<RadioButton>();
    Engine::GameObject* slider = runtime().createObject("Slider");
    slider->addComponent<Engine::Slider>();
    // Both components are needed on one object: Slide talks to the Slider, Listen to the
    // SliderView.
    slider->addComponent<SliderView>();
    // Each case names the script function, its arguments and a fragment of the expected reason.
    // The conversions are covered by kind: list, text, decimal number, whole number, range, finite
    // number and function. The id of 1 << 40 is 1099511627776, a valid 64-bit integer that no
    // 32-bit id can hold.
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
        {"a slider value that is no number", "Slide", {ScriptValue(slider), "half"}, "a number is expected"},
        {"a slider value that is not finite",
         "Slide",
         {ScriptValue(slider), ScriptValue(std::numeric_limits<double>::quiet_NaN())},
         "not finite"},
        {"a slider listener that is no function", "Listen", {ScriptValue(slider), 5}, "a function is expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = errorOf(c.method, c.args);
        // Only the fragment has to occur, so the wording around it may change freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // After two rejected ids the same radio button still accepts a good one.
    EXPECT_EQ(call("Id", {ScriptValue(radio), 3}), ScriptValue(3));
}

TEST_F(WidgetMethods, TheSliderAndTheTowerTakeTheirValues)
{
    Engine::GameObject* slider = runtime().createObject("Slider");
    slider->addComponent<Engine::Slider>();
    slider->addComponent<SliderView>();
    EXPECT_EQ(call("Slide", {ScriptValue(slider), 0.5}), ScriptValue(0.5));
    // A whole number is accepted where a number is expected, and 2 is cut to the upper end, 1.
    EXPECT_EQ(call("Slide", {ScriptValue(slider), 2}), ScriptValue(1.0)) << "clamped to the slider's range";
    // The slider stands at 1 from the call before, so setting 0.25 is a real change and the
    // listener is told.
    EXPECT_EQ(call("Heard", {ScriptValue(slider)}), ScriptValue(0.25)) << "the listener hears a change";
    Engine::GameObject* go = runtime().createObject("Tower");
    auto* tower = go->addComponent<AdventureTowerView>();
    EXPECT_EQ(call("Tower", {ScriptValue(go), 2003, "3"}), ScriptValue(2003));
    // Read from the native view as well, so the script's getter isn't the only witness.
    EXPECT_EQ(tower->id, 2003);
    EXPECT_EQ(tower->Name(), "3");
    // The setters leave the view marked dirty, and no frame has run since.
    EXPECT_TRUE(tower->m_bDirty);
}

} // namespace

/*
 * Covers messages sent to an object's components by method name, looking a component up by type
 * name, and splitting coloured text into runs. A small listener component records the string
 * payloads it accepts, and the number returned by the send is compared with what the listeners
 * hold. A log capture shows when a message without a receiver is reported. The text tests call
 * static functions and need no runtime.
 */
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener : Engine::Component {
    std::vector<std::string> got;
    // True means the message was handled, and sendMessage counts those answers. A payload that is
    // not a string falls through to the base class, as an unknown method name does.
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override
    {
        // The type is tested first because std::get throws when the variant holds another
        // alternative.
        if (method == "OnPayResult" && std::holds_alternative<std::string>(argument)) {
            got.push_back(std::get<std::string>(argument));
            return true;
        }
        if (method == "Reset") {
            got.clear();
            return true;
        }
        return Component::receiveMessage(method, argument);
    }
};

TEST(MessageTest, SendMessageReachesRunningReceiversByMethodName)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("bridge");
    auto* first = o->addComponent<Listener>();
    auto* second = o->addComponent<Listener>();
    Engine::LogCapture capture;
    EXPECT_EQ(o->sendMessage("OnPayResult", std::string("ok")), 2);
    EXPECT_EQ(first->got, (std::vector<std::string>{"ok"}));
    // A disabled component is passed over: the second send reaches one receiver, and this listener
    // still holds just "ok".
    second->setEnabled(false);
    EXPECT_EQ(o->sendMessage("OnPayResult", std::string("again")), 1);
    EXPECT_EQ(second->got.size(), 1u);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(o->sendMessage("Missing"), 0);
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "Missing"), 1);
    EXPECT_EQ(o->sendMessage("Missing", {}, Engine::GameObject::SendMessageOptions::DontRequireReceiver), 0);
    // Still one error in total, so the send with DontRequireReceiver added none.
    EXPECT_EQ(capture.count(Engine::LogLevel::Error), 1);
}

TEST(MessageTest, ComponentsByFullOrShortTypeName)
{
    Engine::SteppedRuntime engine;
    Engine::GameObject* o = engine.runtime.createObject("o");
    auto* text = o->addComponent<Engine::Text>();
    auto* camera = o->addComponent<Engine::Camera>();
    EXPECT_EQ(o->getComponentByTypeName("Engine.Camera"), camera);
    EXPECT_EQ(o->getComponentByTypeName("Text"), text);
    EXPECT_EQ(o->getComponentByTypeName("Engine.Graphic"), nullptr); // exact names, not bases
    EXPECT_EQ(o->getComponentByTypeName(""), nullptr);
    EXPECT_TRUE(engine.runtime.componentRegistry().contains("Engine.Canvas"));
}

TEST(TextRunsTest, ColourTagsSplitTheTextIntoRuns)
{
    using Run = Engine::Text::Run;
    const Engine::Color white{1, 1, 1, 1};
    const Engine::Color red{1, 0, 0, 1};
    struct Case {
        const char* name;
        const char* text;
        std::vector<Run> runs;
    };
    // Colours nest: closing the inner tag returns to red, not to white. The hex digits 80 are 128,
    // so that alpha is 128/255. A tag that cannot be read, or a close without an open, stays in
    // the text as ordinary characters.
    const Case cases[] = {
        {"plain", "攻击力", {{"攻击力", white}}},
        {"hex", "a<color=#FF0000>b</color>c", {{"a", white}, {"b", red}, {"c", white}}},
        {"nested with alpha",
         "<color=red>x<color=#00000080>y</color>z</color>",
         {{"x", red}, {"y", {0, 0, 0, 128 / 255.0f}}, {"z", red}}},
        {"unknown colour kept", "<color=#XYZ>q", {{"<color=#XYZ>q", white}}},
        {"stray close kept", "</color>w", {{"</color>w", white}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::Text::parseColorTags(c.text, white), c.runs);
    }
    Engine::FixedAdvanceFont font;
    font.setAdvance(U'攻', 1);
    font.setMissing(U'x');
    // At size 20 the wide character takes 20, while a, b and the space take the default 10 each.
    // The missing x adds nothing, so the sum is 50.
    EXPECT_EQ(Engine::Text::measure("攻ab x", &font, 20), 20 + 10 + 10 + 10);
}

} // namespace

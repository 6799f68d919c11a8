/*
 * Builds objects from JSON templates and checks the result: hierarchy, component fields, active
 * state and parent. The fixture registers a counting component under a plain name, so templates
 * can use it beside the engine's own types. Two kinds of mistake are told apart. A malformed
 * template is refused when it is added, with an error that names the field, while an unknown
 * component type or an unfit field value is logged and the rest of the object is still built.
 */
#include "TestComponents.h"

#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

class ObjectTemplatesTest : public ::testing::Test {
protected:
    Engine::SteppedRuntime engine;
    // Refers into the runtime above. Members are initialised in the order they are declared, so
    // engine has to stay first.
    Engine::ObjectTemplates& templates = engine.runtime.templates();
    // Has to run before any template that names "Counter" is instantiated, since an unregistered
    // type is logged and left out.
    void SetUp() override { engine.runtime.componentRegistry().add<EngineTest::Counter>("Counter"); }
};

TEST_F(ObjectTemplatesTest, InstantiatesHierarchyWithComponentsAndFields)
{
    ASSERT_TRUE(templates.addFromText("Panel", R"({
        "name": "Panel", "layer": 5, "position": [1, 2, 3], "scale": [2, 2, 2],
        "components": [{"type": "Counter", "fields": {"count": 7, "label": "root"}}],
        "children": [
            {"name": "Label", "components": [{"type": "Engine.Text", "fields": {"text": "hi", "fontSize": 20}}]},
            {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]},
            {"name": "Bar", "components": [{"type": "Engine.Slider", "fields": {"value": 0.25}}]}
        ]})"));
    Engine::GameObject* parent = engine.runtime.createObject("Canvas");
    Engine::GameObject* panel = templates.instantiate("Panel", &parent->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), parent);
    EXPECT_EQ(panel->layer(), 5);
    // The local position comes straight from the template; the scale of 2 does not multiply it.
    EXPECT_EQ(panel->transform().localPosition(), (Engine::Vector3{1, 2, 3}));

    auto* counter = panel->getComponent<EngineTest::Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, 7);
    EXPECT_EQ(counter->label, "root");
    // Awake runs once, and after the children exist. A component may therefore look up its
    // children there.
    EXPECT_EQ(counter->awakes, 1);
    EXPECT_TRUE(counter->childExistedAtAwake) << "created callbacks run on the whole hierarchy";

    auto* text = panel->transform().find("Label")->gameObject().getComponent<Engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "hi");
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_FLOAT_EQ(panel->transform().find("Bar")->gameObject().getComponent<Engine::Slider>()->value(), 0.25f);
    // The path steps through an inactive object and still finds the child. Deep does not set its
    // own active flag; it is inactive because its parent Hidden is.
    Engine::Transform* deep = panel->transform().find("Hidden/Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_FALSE(deep->gameObject().activeInHierarchy());
    EXPECT_TRUE(panel->transform().find("Label")->gameObject().activeInHierarchy());

    // The same template gives a separate object each time, and without a parent argument it stands
    // at the root.
    Engine::GameObject* second = templates.instantiate("Panel");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, panel);
    EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(ObjectTemplatesTest, MalformedTemplatesAreRejectedWithTheField)
{
    Engine::LogCapture log;
    struct Case {
        const char* name;
        std::string text;
        const char* field;
    };
    // The last entry of a case is a piece of the expected error. Paths count from zero, so the
    // second child's bad name is reported as children[1].name. The deep case also lacks nearly all
    // of its closing brackets, yet the depth is what has to be reported.
    const Case cases[] = {
        {"not json", "{", "not JSON"},
        {"nested 100,000 deep", R"({"name": "A", "children": )" + std::string(100000, '[') + "]}",
         "nested deeper than"},
        {"no name", R"({"layer": 1})", "name: missing"},
        {"bad layer", R"({"name": "A", "layer": 40})", "layer:"},
        {"bad position", R"({"name": "A", "position": [1, 2]})", "position:"},
        {"bad child", R"({"name": "A", "children": [{"name": "B"}, {"name": 1}]})", "children[1].name"},
        {"bad component", R"({"name": "A", "components": [{"fields": {}}]})", "components[0].type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the count of 1 belongs to that case alone.
        log.clear();
        EXPECT_FALSE(templates.addFromText(c.name, c.text));
        EXPECT_FALSE(templates.contains(c.name));
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.field), 1);
    }
    // A refused template leaves nothing behind under its name, so instantiating it gives null.
    EXPECT_EQ(templates.instantiate("no name"), nullptr);
}

TEST_F(ObjectTemplatesTest, UnknownComponentAndBadFieldAreSkippedNotFatal)
{
    Engine::LogCapture log;
    // The template is given here as a structured value instead of text. The good Text component
    // stands last, which shows that the two bad entries before it do not stop the loading.
    ASSERT_TRUE(templates.add("Odd",
                              {{"name", "Odd"},
                               {"components",
                                {{{"type", "NoSuchType"}},
                                 {{"type", "Counter"}, {"fields", {{"count", "seven"}}}},
                                 {{"type", "Engine.Text"}, {"fields", {{"text", "kept"}}}}}}}));
    Engine::GameObject* odd = templates.instantiate("Odd");
    ASSERT_NE(odd, nullptr);
    // The counter is still added although its count was text; the error concerns its fields, not
    // the component.
    EXPECT_NE(odd->getComponent<EngineTest::Counter>(), nullptr);
    EXPECT_EQ(odd->getComponent<Engine::Text>()->text(), "kept");
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "unknown component type \"NoSuchType\""), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "Counter fields"), 1);
}

} // namespace

/*
 * Checks the widgets that keep a label's text in step with the locale, on plain and mesh labels
 * alike. The static ones look their text up by catalog and id, and the third asks a delegate for
 * it. They fill the label when they start, on an engine step, and again on each locale change. A
 * widget that finds no label of its kind does not register, so the listener count tells active
 * widgets from inert ones. Tests destroy their objects and step once more to see the count fall.
 */
#include "LocaleWidgetFixture.h"

#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"
#include "services/ServiceComponents.h"
#include "services/locale/LocaleForStaticMeshText.h"
#include "services/locale/LocaleForStaticText.h"
#include "services/locale/LocaleForText.h"

#include <gtest/gtest.h>

namespace {

class LocaleForTextTest : public ServicesTest::LocaleWidgetFixture {};

TEST_F(LocaleForTextTest, StaticTextsFollowTheLocale)
{
    Engine::GameObject* plainObject = object("victory", false);
    auto* plain = plainObject->addComponent<Engine::Text>();
    auto* plainWidget = plainObject->addComponent<LocaleForStaticText>();
    // This widget gets its fields through deserialize and the mesh one below by direct assignment;
    // both ways have to be complete before the widget starts.
    plainWidget->deserialize({{"Canvas", "Battle"}, {"ID", "victory"}});
    plainObject->setActive(true);

    Engine::GameObject* meshObject = object("ok", false);
    auto* mesh = meshObject->addComponent<Engine::MeshText>();
    auto* meshWidget = meshObject->addComponent<LocaleForStaticMeshText>();
    meshWidget->Canvas = "SystemText";
    meshWidget->ID = "ok";
    meshObject->setActive(true);

    Engine::GameObject* unknownObject = object("unknown");
    auto* unknown = unknownObject->addComponent<Engine::Text>();
    unknown->setText("placeholder");
    auto* unknownWidget = unknownObject->addComponent<LocaleForStaticText>();
    // This object is already active, but start waits for the step below, so assigning the fields
    // here is still early enough.
    unknownWidget->Canvas = "Battle";
    unknownWidget->ID = "nothing";
    engine.step(0.02);

    EXPECT_EQ(plain->text(), "胜利");
    EXPECT_EQ(mesh->text(), "确定");
    EXPECT_FLOAT_EQ(mesh->characterSpacing(), -8.0f);
    EXPECT_EQ(unknown->text(), ""); // an id the table lacks empties the label
    // The widget with the unknown id counts as well: a failed lookup empties the label but does
    // not stop the widget from listening.
    EXPECT_EQ(registered(), 3u);

    // Moved off -8 so the check after the switch proves that the static mesh widget sets the
    // spacing again on a locale change.
    mesh->setCharacterSpacing(0.0f);
    switchTo("en-us");
    EXPECT_EQ(plain->text(), "Victory");
    EXPECT_EQ(mesh->text(), "OK");
    EXPECT_FLOAT_EQ(mesh->characterSpacing(), -8.0f);

    plainObject->destroy();
    meshObject->destroy();
    unknownObject->destroy();
    engine.step(0.02);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(LocaleForTextTest, ObjectsWithoutTheirLabelAreInert)
{
    struct Case {
        const char* name;
        std::function<void(Engine::GameObject&)> add;
    };
    // The two middle cases cross the kinds: each static widget sits beside a label of the other
    // type and must ignore it.
    const std::vector<Case> cases = {
        {"static text without a label", [](Engine::GameObject& o) { o.addComponent<LocaleForStaticText>(); }},
        {"static text on a mesh label only",
         [](Engine::GameObject& o) {
             o.addComponent<Engine::MeshText>();
             o.addComponent<LocaleForStaticText>();
         }},
        {"mesh text on a plain label only",
         [](Engine::GameObject& o) {
             o.addComponent<Engine::Text>();
             o.addComponent<LocaleForStaticMeshText>();
         }},
        {"text function without any label", [](Engine::GameObject& o) { o.addComponent<LocaleForText>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* o = object("inert");
        c.add(*o);
        engine.step(0.02);
        EXPECT_EQ(registered(), 0u);
        // Removes the object, so that a listener count above 0 in the next case can come from that
        // case alone.
        o->destroy();
        engine.step(0.02);
    }
}

TEST_F(LocaleForTextTest, TextFunctionOnPlainOrMeshLabel)
{
    std::string value = "one";
    Engine::GameObject* plainObject = object("plain", false);
    auto* plain = plainObject->addComponent<Engine::Text>();
    // The delegate holds value by reference, so assigning a new string later shows whether the
    // widget really asks again.
    plainObject->addComponent<LocaleForText>()->getTextMethodDelegate = [&] { return value; };
    plainObject->setActive(true);

    Engine::GameObject* meshObject = object("mesh", false);
    auto* mesh = meshObject->addComponent<Engine::MeshText>();
    meshObject->addComponent<LocaleForText>()->getTextMethodDelegate = [&] { return value + "!"; };
    meshObject->setActive(true);

    Engine::GameObject* emptyObject = object("empty");
    auto* empty = emptyObject->addComponent<Engine::Text>();
    empty->setText("before");
    // With no function set the widget still registers and replaces "before" with an empty text.
    emptyObject->addComponent<LocaleForText>(); // no function set
    engine.step(0.02);

    EXPECT_EQ(plain->text(), "one");
    EXPECT_EQ(mesh->text(), "one!");
    EXPECT_FLOAT_EQ(mesh->characterSpacing(), -8.0f);
    EXPECT_EQ(empty->text(), "");
    EXPECT_EQ(registered(), 3u);

    // The new value reaches the labels through the locale change, which makes the widgets call
    // their delegates again. The mesh label becomes "two!" because its delegate appends the mark
    // on each call.
    value = "two";
    mesh->setCharacterSpacing(1.0f);
    switchTo("es-es");
    EXPECT_EQ(plain->text(), "two");
    EXPECT_EQ(mesh->text(), "two!");
    EXPECT_FLOAT_EQ(mesh->characterSpacing(), 1.0f); // spacing is set at start only

    // A destroyed mesh-text widget hears no more changes.
    meshObject->destroy();
    engine.step(0.02);
    EXPECT_EQ(registered(), 2u);
    // Only the plain and empty widgets are left; the plain label turning to "three" shows that
    // removing one listener did not cut off the others.
    value = "three";
    switchTo("en-us");
    EXPECT_EQ(plain->text(), "three");
    plainObject->destroy();
    emptyObject->destroy();
    engine.step(0.02);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(LocaleForTextTest, TemplatesPlaceTheWidgetsByName)
{
    // The template names its widgets by type string, so the component types are registered before
    // it is instantiated.
    ServiceComponents::Register(engine.runtime.componentRegistry());
    ASSERT_TRUE(engine.runtime.templates().addFromText("Labels", R"({
        "name": "Labels",
        "children": [
            {"name": "title", "components": [{"type": "Engine.Text"},
                {"type": "LocaleForStaticText", "fields": {"Canvas": "Battle", "ID": "defeat"}}]},
            {"name": "ok", "components": [{"type": "Engine.MeshText"},
                {"type": "LocaleForStaticMeshText", "fields": {"Canvas": "SystemText", "ID": "cancel"}}]}
        ]})"));
    Engine::GameObject* root = engine.runtime.templates().instantiate("Labels");
    ASSERT_NE(root, nullptr);
    engine.step(0.02);
    // Children are fetched by position, in the order the template lists them: title is 0 and ok is
    // 1.
    EXPECT_EQ(root->transform().child(0)->gameObject().getComponent<Engine::Text>()->text(), "失败");
    auto* mesh = root->transform().child(1)->gameObject().getComponent<Engine::MeshText>();
    EXPECT_EQ(mesh->text(), "取消");
    EXPECT_FLOAT_EQ(mesh->characterSpacing(), -8.0f);
    root->destroy();
    engine.step(0.02);
}

} // namespace

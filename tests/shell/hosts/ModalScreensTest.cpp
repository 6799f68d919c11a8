/*
 * Opens one facade type in two ways, through a host component in a template and through a modal
 * dialog, and compares how each creates, drives and removes it. A recording domain stands in for
 * the script side, so the test reads constructor arguments and method calls from its list. The
 * domain has to be shared before either canvas is made, because creating the facades goes through
 * it.
 */
#include "ShellTestSupport.h"

#include "engine/GameObject.h"
#include "engine/ObjectTemplates.h"
#include "engine/Transform.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/ui/DialogUtils.h"
#include "services/ui/ModalViewUI.h"
#include "services/ui/UiRequestLoader.h"
#include "shell/hosts/ScreenHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using ShellTest::ShellFixture;
using ModalScreens = ShellFixture;

constexpr const char* kFacade = "HotFix_View.MapSelectTroopFacade";

// The troop selection facade is the screen host's (one argument) and a
// modal screen's (three); both are driven every frame and removed with their object.
TEST_F(ModalScreens, OneFacadeHostedAsAScreenAndAsAModalScreen)
{
    auto domain = std::make_shared<RecordingInterpreterDomain>();
    domain->defineType(kFacade);
    domain->defineMethod(kFacade, "OnUpdate", 0);
    domain->defineMethod(kFacade, "OnRemove", 0);
    InterpreterDomain::setShared(domain);
    // This template names its host component, while the one below has none: the dialog code puts
    // ModalViewUI on that canvas itself.
    ASSERT_TRUE(runtime().templates().add(
        "MapSelectTroopCanvas",
        nlohmann::json::parse(R"({"name": "MapSelectTroopCanvas", "components": [{"type": "MapSelectTroopUI"}]})")));
    ASSERT_TRUE(runtime().templates().add("MapSelectTroopSceneCanvas",
                                          nlohmann::json::parse(R"({"name": "MapSelectTroopSceneCanvas"})")));

    Engine::GameObject* screen = nullptr;
    UiRequestLoader::instantiateAsync("ui/mainscenes", "MapSelectTroopCanvas",
                                      [&](Engine::GameObject* made) { screen = made; });
    Engine::GameObject* parent = runtime().createObject("Canvas");
    int closed = 0;
    DialogUtils::ShowModal(&parent->transform(), "ui/mainscenes", "MapSelectTroopSceneCanvas", kFacade, ScriptValue(),
                           true, [&](const ScriptValue&) { ++closed; });
    // Both canvases are made asynchronously, so their nodes are looked up only after these frames.
    frames(2);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getComponent<ScreenHost>(), nullptr);
    EXPECT_TRUE(screen->getComponent<ScreenHost>()->bound());
    Engine::Transform* modalNode = parent->transform().findChild("MapSelectTroopSceneCanvas");
    ASSERT_NE(modalNode, nullptr);
    auto* modal = modalNode->gameObject().getComponent<ModalViewUI>();
    ASSERT_TRUE(modal && modal->facade());

    struct Made {
        Engine::GameObject* node;
        std::size_t args;
    };
    // In order of creation, screen first and modal second, because the recorded instantiations are
    // compared by index.
    const Made expected[] = {{screen, 1}, {&modalNode->gameObject(), 3}};
    std::vector<RecordingInterpreterDomain::Call> made;
    for (const auto& call : domain->calls())
        if (call.kind == RecordingInterpreterDomain::Call::Kind::Instantiate)
            made.push_back(call);
    ASSERT_EQ(made.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(made[i].args.size(), expected[i].args);
        EXPECT_EQ(made[i].args[0].asGameObject(), expected[i].node);
    }
    EXPECT_TRUE(made[1].args[1].isNone()); // the argument object
    // The third argument is the close action; calling it as a script would must run the dialog's
    // callback once.
    ASSERT_NE(made[1].args[2].asAction(), nullptr);
    (*made[1].args[2].asAction())(ScriptValue());
    EXPECT_EQ(closed, 1);

    // Drops the calls of the opening frames so that the count below covers three frames only.
    domain->clearCalls();
    frames(3);
    // Two facades over three frames give 2 * 3 = 6 calls.
    EXPECT_EQ(domain->callCount(kFacade, "OnUpdate"), 6);
    screen->destroy();
    modalNode->gameObject().destroy();
    frames(1);
    EXPECT_EQ(domain->callCount(kFacade, "OnRemove"), 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

} // namespace

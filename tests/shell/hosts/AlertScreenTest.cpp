// The shipped assembly's alert and network-error screens, opened the way the
// client opens them (AlertRequest::show, NetErrorViewRequest::Show) on the
// scenes the client ships, answered through their buttons.
#include "ShellTestSupport.h"

#include "battle/net/NetErrorViewRequest.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "services/ui/AlertRequest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using HotFix_Common::NetErrorViewRequest;
using ShellTest::ShellFixture;

// Reads the whole file in one go; binary mode keeps the bytes of the assembly as they are on disk.
// A path that can't be opened gives an empty string, which for a scene makes the JSON parse throw
// in SetUp.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the alert and network-error screens against a real Lua domain holding the shipped assembly.
// GoogleTest builds a new fixture object for each test, so the answer counters start at zero,
// while AlertRequest and NetErrorViewRequest keep static state that SetUp and TearDown have to
// reset.
class AlertScreen : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The request's on/off flag is static, so one left on by an earlier test would otherwise
        // still be set here.
        NetErrorViewRequest::Hide();
        domain = std::make_shared<LuaInterpreterDomain>();
        domain->loadAssembly(readFile(fs::path(CLIENT_STREAMING_ASSETS_DIR) / "hotfix/HotFix_Common.dll"));
        HotFixRegistrations::Register(*domain);
        // Shared only after the assembly is loaded and the native methods are registered, so a
        // screen that looks the domain up finds it complete.
        InterpreterDomain::setShared(domain);
        // The battle scene needs no content, as the tests load it just to have a scene beneath the
        // screens. The screens themselves are parsed from the client's own scene files, so their
        // object names must match those used below.
        engine->loader->addEmptyScene("Battle");
        for (const char* scene : {"AlertScene", "BattleNetworkErrorScene"})
            engine->loader->addScene(scene,
                                     nlohmann::json::parse(readFile(fs::path(CLIENT_SOURCE_DIR) / "data/scenes" /
                                                                    (std::string(scene) + ".scene"))));
    }
    void TearDown() override
    {
        AlertRequest& request = AlertRequest::Instance();
        // The request is a singleton that outlives the test, and its callbacks capture this
        // fixture. Clearing them keeps a later press from reaching a fixture that is gone.
        request.OkCallback = nullptr;
        request.CancelCallback = nullptr;
        NetErrorViewRequest::Hide();
        ShellFixture::TearDown();
        // The fixture lets go of the domain last, so it still exists while the base class takes
        // the runtime down.
        domain.reset();
    }

    bool loaded(const char* scene) const { return engine->runtime.scenes().sceneByName(scene) != nullptr; }
    Engine::GameObject* find(const std::string& name) { return runtime().findObject(name); }
    // Gives a marker text when the canvas, its Message child or the Text component is missing, so
    // a failed comparison tells a missing label from an empty one.
    std::string message(const char* canvas)
    {
        Engine::GameObject* root = find(canvas);
        Engine::Transform* at = root ? root->transform().find("Message") : nullptr;
        auto* text = at ? at->gameObject().getComponent<Engine::Text>() : nullptr;
        return text ? text->text() : std::string("(no message)");
    }
    // Presses the button `name` under the canvas `canvas`; false when there is none.
    bool press(const char* canvas, const char* name)
    {
        // Searching below the given canvas matters because both screens name their button
        // OkButton. True means that a button was found and pressed, not that a callback ran.
        Engine::GameObject* root = find(canvas);
        Engine::Transform* at = root ? root->transform().find(name) : nullptr;
        auto* button = at ? at->gameObject().getComponent<Engine::Button>() : nullptr;
        if (!button)
            return false;
        button->press();
        return true;
    }

    std::shared_ptr<LuaInterpreterDomain> domain;
    int oks = 0;
    int cancels = 0;
};

TEST_F(AlertScreen, AnOkAndCancelAlertShowsItsTextAndCancelRunsOnceAndCloses)
{
    runtime().scenes().loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::OkAndCancel, [this] { ++oks; }, [this] { ++cancels; }, "Surrender this battle?", "",
        "", "", "", true);
    // The screen arrives through asynchronous scene loading, so a few frames must pass before its
    // objects can be looked up.
    frames(3);
    ASSERT_TRUE(loaded("AlertScene"));
    EXPECT_EQ(message("AlertCanvas"), "Surrender this battle?");
    EXPECT_NE(find("OkButton"), nullptr);
    ASSERT_TRUE(press("AlertCanvas", "CancelButton"));
    // Checked with no frame in between: the callback runs inside the press itself, while the scene
    // takes further frames to unload.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
    frames(3);
    EXPECT_FALSE(loaded("AlertScene"));
}

TEST_F(AlertScreen, AnOkAlertHasOneButtonAndStaysWhenItDoesNotClose)
{
    runtime().scenes().loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    // The last argument decides whether an answer closes the alert; false keeps it open, which
    // makes a second press possible.
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [this] { ++oks; }, "Buy?", "", "", false);
    frames(3);
    ASSERT_TRUE(loaded("AlertScene"));
    EXPECT_FALSE(press("AlertCanvas", "CancelButton"));
    ASSERT_TRUE(press("AlertCanvas", "OkButton"));
    // The button is still there, so this press also returns true, yet the counter below stays at
    // 1.
    ASSERT_TRUE(press("AlertCanvas", "OkButton"));
    frames(3);
    EXPECT_EQ(oks, 1) << "the request is answered once";
    EXPECT_TRUE(loaded("AlertScene"));
    // A second alert gives way to a fresh screen with its own text.
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [this] { ++oks; }, "Again?", "", "", true);
    frames(4);
    // AlertScene was loaded before the second request too, so only the new text proves that the
    // screen was replaced.
    EXPECT_EQ(message("AlertCanvas"), "Again?");
    ASSERT_TRUE(press("AlertCanvas", "OkButton"));
    frames(3);
    // One answer from each of the two alerts: 1 + 1 = 2.
    EXPECT_EQ(oks, 2);
    EXPECT_FALSE(loaded("AlertScene"));
}

TEST_F(AlertScreen, ACallbackThatRaisesIsLoggedAndTheAlertStillCloses)
{
    runtime().scenes().loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    AlertRequest::Instance().show(
        AlertRequest::ButtonType::Ok, [] { throw std::runtime_error("no shop"); }, "Buy?", "", "", true);
    frames(3);
    // The press returns normally although the callback throws, so the exception is caught before
    // it gets back through the button.
    ASSERT_TRUE(press("AlertCanvas", "OkButton"));
    frames(3);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "no shop"), 1);
    EXPECT_FALSE(loaded("AlertScene"));
}

TEST_F(AlertScreen, TheNetworkErrorScreenIsDismissedByItsButtonOrFromElsewhere)
{
    runtime().scenes().loadSceneAsync("Battle", Engine::LoadSceneMode::Single);
    NetErrorViewRequest::Show();
    frames(3);
    ASSERT_TRUE(loaded("BattleNetworkErrorScene"));
    EXPECT_EQ(message("BattleNetworkErrorCanvas"), "net_error") << "the text's key without the locale tables";
    ASSERT_TRUE(press("BattleNetworkErrorCanvas", "OkButton"));
    frames(3);
    // Both must be reset, the flag as well as the scene; the second Show below relies on the
    // request being off again.
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());
    EXPECT_FALSE(loaded("BattleNetworkErrorScene"));

    NetErrorViewRequest::Show();
    frames(3);
    ASSERT_TRUE(loaded("BattleNetworkErrorScene"));
    // Closes the screen with no button involved, as code outside the screen would.
    NetErrorViewRequest::Hide();
    frames(3);
    EXPECT_FALSE(loaded("BattleNetworkErrorScene"));
}

} // namespace

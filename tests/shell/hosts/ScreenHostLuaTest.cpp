/*
 * Runs screen hosts against a real Lua domain loaded with a small assembly written in the test. A
 * host is created either natively through the component registry or by the script adding it by
 * name, and it builds the Lua facade that belongs to it. Frames then drive OnUpdate, and
 * destroying the canvas leads to OnRemove. The effects are read back through static script
 * functions, through the canvas's name and through the facade object itself.
 */
#include "ShellTestSupport.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "shell/hosts/ScreenHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using ShellTest::ShellFixture;

// A main screen's facade as the assembly writes one: it marks its canvas,
// counts its frames and counts its removals in a class field.
const char* kAssembly = R"lua(--hotfix-assembly 1
--@module HotFix_View.MainFacade
local F = hotfix.class("HotFix_View.MainFacade", "Facade")
F.removed = 0
function F:__init(canvas)
    self.canvas = canvas
    self.frames = 0
    canvas:SetName("MainCanvas (bound)")
end
function F:OnUpdate() self.frames = self.frames + 1 end
function F:OnRemove() F.removed = F.removed + 1 end
function F:ToString() return "MainFacade after " .. self.frames .. " frames" end
function F.Removed() return F.removed end
-- The assembly opens a screen itself: a canvas carrying the host by name.
function F.OpenShop()
    local canvas = Engine.GameObject.New("ShopCanvas")
    canvas:AddComponent("ShopUI")
    return canvas
end
return F
--@module HotFix_View.ShopFacade
local S = hotfix.class("HotFix_View.ShopFacade", "Facade")
S.late = 0
function S:__init(canvas) self.canvas = canvas end
function S:OnUpdate() S.late = S.late + 1 end
function S:OnRemove() end
function S.Late() return S.late end
return S
)lua";

// Gives each test a fresh domain, so the counters kept in the script's class fields start at 0
// again.
class ScreenHostLua : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        domain = std::make_shared<LuaInterpreterDomain>();
        domain->loadAssembly(kAssembly);
        HotFixRegistrations::Register(*domain);
        // The hosts find their domain through this shared pointer, so it must be set before a test
        // creates a canvas.
        InterpreterDomain::setShared(domain);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        domain.reset();
    }
    // Calls a static script function without arguments; the empty ScriptValue takes the place of
    // the instance. A missing method throws and so ends the test with its name in the message.
    ScriptValue call(const char* type, const char* name)
    {
        const InterpreterMethod* method = domain->getMethod(domain->getType(type), name, 0);
        if (!method)
            throw std::invalid_argument(std::string(type) + " has no " + name);
        return domain->invoke(*method, ScriptValue());
    }
    std::int64_t removed()
    {
        const ScriptValue value = call("HotFix_View.MainFacade", "Removed");
        // A result that is not an integer becomes -1, a value the removal counter can't reach.
        return value.asInt() ? *value.asInt() : -1;
    }
    std::shared_ptr<LuaInterpreterDomain> domain;
};

TEST_F(ScreenHostLua, TheMainScreenHostRunsItsLuaFacade)
{
    Engine::GameObject* canvas = runtime().createObject("MainCanvas");
    runtime().componentRegistry().create("MainUI", *canvas);
    auto* host = canvas->getComponent<ScreenHost>();
    // The host is bound as soon as it is created, before a frame has run.
    ASSERT_TRUE(host && host->bound());
    EXPECT_EQ(canvas->name(), "MainCanvas (bound)");

    frames(5);
    const auto* object = dynamic_cast<const LuaObject*>(host->facade.get());
    ASSERT_NE(object, nullptr);
    // The instance counts its own OnUpdate calls, so five frames show one call in each.
    EXPECT_EQ(object->toString(), "MainFacade after 5 frames");
    EXPECT_EQ(removed(), 0);

    canvas->destroy();
    frames(1);
    // The count sits in a class field, so it can still be read once the canvas and its facade are
    // gone.
    EXPECT_EQ(removed(), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

TEST_F(ScreenHostLua, TheAssemblyOpensAScreenByItsHostsName)
{
    // OpenShop adds the component from Lua by name, and the canvas it returns comes back as a
    // native object.
    const ScriptValue canvas = call("HotFix_View.MainFacade", "OpenShop");
    ASSERT_NE(canvas.asGameObject(), nullptr);
    auto* host = canvas.asGameObject()->getComponent<ScreenHost>();
    ASSERT_TRUE(host && host->bound());
    EXPECT_EQ(host->kind().name, "ShopUI");
    frames(4);
    // One OnUpdate in each of the four frames.
    EXPECT_EQ(*call("HotFix_View.ShopFacade", "Late").asInt(), 4);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

} // namespace

#include "ShellTestSupport.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "shell/hosts/ScreenHost.h"

#include <gtest/gtest.h>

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
return F
)lua";

class ScreenHostLua : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        domain = std::make_shared<LuaInterpreterDomain>();
        domain->loadAssembly(kAssembly);
        HotFixRegistrations::Register(*domain);
        InterpreterDomain::setShared(domain);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        domain.reset();
    }
    std::int64_t removed()
    {
        const InterpreterMethod* method = domain->getMethod(domain->getType("HotFix_View.MainFacade"), "Removed", 0);
        const ScriptValue value = domain->invoke(*method, ScriptValue());
        return value.asInt() ? *value.asInt() : -1;
    }
    std::shared_ptr<LuaInterpreterDomain> domain;
};

TEST_F(ScreenHostLua, TheMainScreenHostRunsItsLuaFacade)
{
    Engine::GameObject* canvas = runtime().createObject("MainCanvas");
    runtime().componentRegistry().create("MainUI", *canvas);
    auto* host = canvas->getComponent<ScreenHost>();
    ASSERT_TRUE(host && host->bound());
    EXPECT_EQ(canvas->name(), "MainCanvas (bound)");

    frames(5);
    const auto* object = dynamic_cast<const LuaObject*>(host->facade.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->toString(), "MainFacade after 5 frames");
    EXPECT_EQ(removed(), 0);

    canvas->destroy();
    frames(1);
    EXPECT_EQ(removed(), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
}

} // namespace

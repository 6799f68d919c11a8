#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/ui/ModalViewUI.h"

namespace {

class ModalViewUITest : public ServicesTest::EngineFixture {
protected:
    std::shared_ptr<RecordingInterpreterDomain> domain = std::make_shared<RecordingInterpreterDomain>();
    void SetUp() override { InterpreterDomain::setShared(domain); }
};

TEST_F(ModalViewUITest, WithoutAFacadeDoesNothing)
{
    auto* host = runtime().createObject("Modal")->addComponent<ModalViewUI>();
    steps(2);
    host->gameObject().destroy();
    step();
    EXPECT_TRUE(domain->calls().empty());
}

TEST_F(ModalViewUITest, FacadeWithoutOnUpdateIsOnlyToldOfRemoval)
{
    domain->defineType("HotFix_View.Quiet");
    domain->defineMethod("HotFix_View.Quiet", "OnRemove", 0);
    auto facade = domain->instantiate("HotFix_View.Quiet");
    auto* host = runtime().createObject("Modal")->addComponent<ModalViewUI>();
    host->SetFacade(facade, domain->getType("HotFix_View.Quiet"));
    steps(3);
    EXPECT_EQ(domain->callCount("HotFix_View.Quiet", "OnRemove"), 0);
    host->gameObject().destroy();
    step();
    EXPECT_EQ(domain->callCount("HotFix_View.Quiet", "OnRemove"), 1);
}

TEST_F(ModalViewUITest, ScriptErrorReachesTheEngineLog)
{
    Engine::LogCapture log;
    domain->defineType("HotFix_View.Faulty");
    domain->defineMethod("HotFix_View.Faulty", "OnUpdate", 0,
                         [](auto&, auto) -> ScriptValue { throw ScriptError("script fault"); });
    auto* host = runtime().createObject("Modal")->addComponent<ModalViewUI>();
    host->SetFacade(domain->instantiate("HotFix_View.Faulty"), domain->getType("HotFix_View.Faulty"));
    steps(2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "script fault"), 2);
    EXPECT_THROW((void)domain->getType("HotFix_View.Missing"), ScriptError);
}

} // namespace

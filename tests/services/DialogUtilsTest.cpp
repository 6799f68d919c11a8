/*
 * Opens modal screens through DialogUtils::ShowModal with a recording script domain in place of a
 * real one, so that constructor arguments and method calls can be read back. A request is answered
 * in a later frame: the template is placed under the parent, the facade is constructed for it, and
 * a ModalViewUI on the node passes updates and removal on. If the template or the facade fails,
 * the close callback runs; if the parent is gone, nothing does.
 */
#include "ServicesTestSupport.h"

#include "engine/Log.h"
#include "services/testing/RecordingInterpreterDomain.h"
#include "services/ui/DialogUtils.h"
#include "services/ui/ModalViewUI.h"

namespace {

constexpr const char* kFacade = "HotFix_View.MapSelectTroopFacade";

class DialogUtilsTest : public ServicesTest::EngineFixture {
protected:
    std::shared_ptr<RecordingInterpreterDomain> domain = std::make_shared<RecordingInterpreterDomain>();
    Engine::GameObject* canvas = nullptr;
    int closes = 0;
    // Counts closes, whether the facade calls it or ShowModal does after a failure.
    ScriptValue::Action onClose = [this](const ScriptValue&) { ++closes; };

    void SetUp() override
    {
        // The domain is shared state, so the type and its methods are defined on the same object
        // that ShowModal will reach.
        InterpreterDomain::setShared(domain);
        domain->defineType(kFacade);
        domain->defineMethod(kFacade, "OnUpdate", 0);
        domain->defineMethod(kFacade, "OnRemove", 0);
        // Position and scale differ from the defaults on purpose: only then does the test see that
        // opening resets them to zero and one under the parent.
        ASSERT_TRUE(runtime().templates().add(
            "MapSelectTroopSceneCanvas",
            {{"name", "MapSelectTroopSceneCanvas"}, {"position", {5, 5, 5}}, {"scale", {2, 2, 2}}}));
        canvas = runtime().createObject("BattleCanvas");
        canvas->transform().setLocalPosition({100, 0, 0});
    }
};

TEST_F(DialogUtilsTest, OpensTheTemplateUnderTheParentAndHostsTheFacade)
{
    DialogUtils::ShowModal(&canvas->transform(), "ui/mainscenes", "MapSelectTroopSceneCanvas", kFacade, ScriptValue(),
                           true, onClose);
    EXPECT_EQ(canvas->childCount(), 0u) << "asynchronous";
    step();
    ASSERT_EQ(canvas->childCount(), 1u);
    Engine::GameObject* node = canvas->child(0);
    EXPECT_EQ(node->transform().localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(node->transform().localScale(), Engine::Vector3::one());
    auto* host = node->getComponent<ModalViewUI>();
    ASSERT_NE(host, nullptr);
    // The first recorded call is the construction, so the hosted facade is the very object made
    // for this node.
    EXPECT_EQ(host->facade().get(), domain->calls()[0].instance);

    ASSERT_EQ(domain->instantiationCount(kFacade), 1);
    const auto& args = domain->calls()[0].args;
    // The facade's arguments in order: the node, the caller's data (none here), and the close
    // action.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].asGameObject(), node);
    EXPECT_TRUE(args[1].isNone());
    ASSERT_NE(args[2].asAction(), nullptr);
    (*args[2].asAction())(ScriptValue()); // the facade closing the screen
    EXPECT_EQ(closes, 1);

    EXPECT_EQ(domain->callCount(kFacade, "OnUpdate"), 1) << "hosted from the arrival frame on";
    // One update came with the arrival step, and two more steps make three.
    steps(2);
    EXPECT_EQ(domain->callCount(kFacade, "OnUpdate"), 3);
    node->destroy();
    step();
    EXPECT_EQ(domain->callCount(kFacade, "OnRemove"), 1);
    EXPECT_EQ(domain->callsOf(kFacade, "OnRemove")[0].instance, domain->calls()[0].instance);
}

TEST_F(DialogUtilsTest, UnknownFacadeIsLoggedTheNodeDestroyedAndCloseStillRuns)
{
    Engine::LogCapture log;
    DialogUtils::ShowModal(&canvas->transform(), "ui/mainscenes", "MapSelectTroopSceneCanvas", "HotFix_View.Nope",
                           ScriptValue(), true, onClose);
    step();
    // The caller waits for the close, so it is told even though no screen ever appeared.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "facade \"HotFix_View.Nope\" is not loaded"), 1);
    EXPECT_EQ(canvas->childCount(), 0u);
}

TEST_F(DialogUtilsTest, FailingFacadeConstructorAndMissingTemplateAlsoClose)
{
    Engine::LogCapture log;
    // The type exists but its constructor throws, unlike the unknown name above; the second
    // request fails earlier, at the template.
    domain->defineType("HotFix_View.Broken", [](auto&, auto) { throw ScriptError("ctor failed"); });
    DialogUtils::ShowModal(&canvas->transform(), "ui/mainscenes", "MapSelectTroopSceneCanvas", "HotFix_View.Broken",
                           ScriptValue(), true, onClose);
    DialogUtils::ShowModal(&canvas->transform(), "ui/mainscenes", "NoSuchCanvas", kFacade, ScriptValue(), true,
                           onClose);
    step();
    // One close for each failed request, both within the same step.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "ctor failed"), 1);
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "template could not be loaded"), 1);
    step();
    EXPECT_EQ(canvas->childCount(), 0u);
}

TEST_F(DialogUtilsTest, ParentGoneBeforeArrivalChangesNothing)
{
    DialogUtils::ShowModal(&canvas->transform(), "ui/mainscenes", "MapSelectTroopSceneCanvas", kFacade, ScriptValue(),
                           true, onClose);
    // The parent goes while the load is still pending. The facade is not constructed, no node is
    // left over, and unlike the failures above the close callback does not run.
    canvas->destroy();
    steps(2);
    EXPECT_EQ(domain->instantiationCount(kFacade), 0);
    EXPECT_EQ(runtime().findObject("MapSelectTroopSceneCanvas"), nullptr);
    EXPECT_EQ(closes, 0);
}

} // namespace

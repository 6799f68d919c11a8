/*
 * Checks that a request for the network error view loads its scene once, using a stepped engine
 * with an empty scene under that name. The flag bIsOn is static and outlives a test, so it is
 * cleared before and after each one.
 */
#include "BattleTestSupport.h"

#include "battle/net/NetErrorViewRequest.h"
#include "engine/testing/SteppedRuntime.h"

namespace BattleTest {
namespace {

class NetErrorViewRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NetErrorViewRequest::bIsOn.store(false);
        engine.loader->addEmptyScene("BattleNetworkErrorScene");
    }
    void TearDown() override { NetErrorViewRequest::bIsOn.store(false); }
    Engine::SteppedRuntime engine;
};

TEST_F(NetErrorViewRequestTest, ShowLoadsTheViewOncePerRequest)
{
    NetErrorViewRequest::Show();
    NetErrorViewRequest::Show();
    EXPECT_TRUE(NetErrorViewRequest::bIsOn.load());
    engine.step();
    EXPECT_EQ(engine.loader->loadCount("BattleNetworkErrorScene"), 1);
    EXPECT_NE(engine.runtime.scenes().sceneByName("BattleNetworkErrorScene"), nullptr);
    NetErrorViewRequest::Hide();
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());
    // Hide cleared the flag, so this counts as a new request and the load count rises from 1 to 2.
    NetErrorViewRequest::Show();
    engine.step();
    EXPECT_EQ(engine.loader->loadCount("BattleNetworkErrorScene"), 2);
}

TEST_F(NetErrorViewRequestTest, NothingWhileTheViewsMediatorIsRegistered)
{
    // While this is in scope, Show must neither set the flag nor load the scene.
    ScopedMediator view("BattleNetworkErrorMediator", {});
    NetErrorViewRequest::Show();
    engine.step();
    EXPECT_FALSE(NetErrorViewRequest::bIsOn.load());
    EXPECT_EQ(engine.loader->loadCount("BattleNetworkErrorScene"), 0);
}

} // namespace
} // namespace BattleTest

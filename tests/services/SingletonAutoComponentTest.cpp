/*
 * Checks a component singleton that is made on first request, is made anew after its object is
 * destroyed, and does not adopt a component placed by hand. The fixture supplies the engine that
 * the instance needs.
 */
#include "ServicesTestSupport.h"

#include "services/util/SingletonAutoComponent.h"

#include <stdexcept>

namespace HotFix_Common {
// The namespace is part of the expected object name, with "::" turned into a dot.
class NavHelpUtils : public SingletonAutoComponent<NavHelpUtils> {};
} // namespace HotFix_Common

namespace {

class SingletonAutoComponentTest : public ServicesTest::EngineFixture {};

TEST_F(SingletonAutoComponentTest, MadeOnFirstUseOnAPersistentObjectNamedAfterTheType)
{
    auto* first = HotFix_Common::NavHelpUtils::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "HotFix_Common.NavHelpUtils");
    EXPECT_TRUE(first->gameObject().scene()->isPersistent());
    EXPECT_EQ(HotFix_Common::NavHelpUtils::getInstance(), first);
}

TEST_F(SingletonAutoComponentTest, DestroyedInstanceIsReplacedByANewObject)
{
    auto* first = HotFix_Common::NavHelpUtils::getInstance();
    Engine::Handle<Engine::GameObject> firstObject(&first->gameObject());
    first->gameObject().destroy();
    step();
    auto* second = HotFix_Common::NavHelpUtils::getInstance();
    // Checked through the handle, since a new object may reuse the old address and comparing
    // pointers would prove nothing.
    EXPECT_FALSE(firstObject.alive());
    EXPECT_TRUE(second->gameObject().activeInHierarchy());
}

TEST_F(SingletonAutoComponentTest, PlacedComponentIsNotTheInstance)
{
    auto* placed = runtime().createObject("Placed")->addComponent<HotFix_Common::NavHelpUtils>();
    EXPECT_NE(HotFix_Common::NavHelpUtils::getInstance(), placed);
}

// A plain TEST without the fixture, so no engine is running here.
TEST(SingletonAutoComponentWithoutEngineTest, Throws)
{
    EXPECT_THROW(HotFix_Common::NavHelpUtils::getInstance(), std::logic_error);
}

} // namespace

/*
 * Checks when GetItemManager loads its scene and which list and callback it keeps. The manager is
 * a shared instance whose list outlives a call to show, so the test empties it at both ends.
 */
#include "ServicesTestSupport.h"

#include "services/testing/RecordingInterpreterDomain.h"
#include "services/ui/GetItemManager.h"

namespace {

class GetItemManagerTest : public ServicesTest::EngineFixture {
protected:
    void SetUp() override { engine->loader->addEmptyScene("GetItemScene"); }
};

TEST_F(GetItemManagerTest, ShowsTheGivenOrTheStoredList)
{
    GetItemManager& items = GetItemManager::Instance();
    items.setShowlist(ScriptValue());
    int done = 0;
    EXPECT_FALSE(items.show(ScriptValue(), [&] { ++done; })) << "no list given, none stored";
    EXPECT_EQ(engine->loader->loadCount("GetItemScene"), 0);
    ASSERT_TRUE(items.Callback());
    items.Callback()();
    EXPECT_EQ(done, 1) << "the callback is stored anyway";

    RecordingInterpreterDomain domain;
    domain.defineType("HotFix_Common.ItemList");
    const ScriptValue list(domain.instantiate("HotFix_Common.ItemList"));
    // This callback is only stored: show does not run it, just as the first one ran only when the
    // test called it.
    EXPECT_TRUE(items.show(list, [&] { done += 10; }));
    EXPECT_EQ(items.Showlist(), list);
    EXPECT_EQ(engine->loader->loadCount("GetItemScene"), 1);

    EXPECT_TRUE(items.show(ScriptValue(), {}));
    EXPECT_EQ(items.Showlist(), list) << "shown again";
    EXPECT_EQ(engine->loader->loadCount("GetItemScene"), 2);
    // Clears the shared instance so that no later test finds this list stored.
    items.setShowlist(ScriptValue());
}

} // namespace

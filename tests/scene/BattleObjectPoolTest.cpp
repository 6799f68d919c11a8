// The battle object pool: pieces loaded once, parked and handed out again by
// name, synchronously on a hit; the count of unit-view loads in flight falls
// on every path; a view whose pieces do not load still reaches its unit, as
// a placeholder.

#include "battle/model/unit/UnitBase.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "lockstep/CardType.h"
#include "scene/pool/CachedSceneObject.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/UnitView.h"
#include "services/config/GameConfig.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::LoadPreloadRes;
using HotFix_Common::PoolLoader;
using HotFix_Common::UnitBase;

// Loads that wait until the test lets them arrive (or fail, or drop).
class HeldLoader final : public PoolLoader {
public:
    explicit HeldLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        // Requests are logged and queued, and nothing is called back here. The pool can therefore
        // be examined while a load is still in flight.
        requests.push_back(bundle + "/" + name);
        pending.push_back({name, std::move(callback)});
    }
    void CreateSkeleton(const std::string& bundle, const std::string& name, Callback callback) override
    {
        // The prefix tells the two kinds of load apart in the log; in the queue they share one
        // order.
        requests.push_back("skeleton " + bundle + "/" + name);
        pending.push_back({name, std::move(callback)});
    }
    // The oldest load arrives (or fails when `missing` names it).
    void ArriveOne()
    {
        // The load leaves the queue before its callback runs, because the callback may queue
        // another: the arrival of a view template leads to the request for its visual. The queue
        // must not be empty.
        Pending p = std::move(pending.front());
        pending.pop_front();
        // A failed load still calls back, with null, unlike DropOne, which makes no call. The name
        // in `missing` keeps failing until the test changes it.
        p.callback(missing == p.name ? nullptr : m_runtime.createObject(p.name));
    }
    void ArriveAll()
    {
        // Emptiness is tested again after every arrival, so loads requested by the callbacks
        // themselves are delivered too.
        while (!pending.empty())
            ArriveOne();
    }
    // The oldest load ends without a call (a loader that gave up).
    void DropOne() { pending.pop_front(); }

    struct Pending {
        std::string name;
        Callback callback;
    };
    std::deque<Pending> pending;
    std::vector<std::string> requests;
    std::string missing;

private:
    Engine::Runtime& m_runtime;
};

class BattleObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runtime is a member of the fixture and exists by now; the pool is fetched anew for
        // each test and given that test's own loader.
        pool = LoadPreloadRes::getInstance();
        ASSERT_NE(pool, nullptr);
        pool->SetLoader(loader);
        soldier.m_unitType = CardType::Soldier;
    }
    // Has to stay above the loader, whose initializer takes a reference to this runtime.
    Engine::SteppedRuntime engine;
    LoadPreloadRes* pool = nullptr;
    std::shared_ptr<HeldLoader> loader = std::make_shared<HeldLoader>(engine.runtime);
    UnitBase soldier;
};

TEST_F(BattleObjectPoolTest, InitMagicReportsDoneAtOnceAndItsWarmUpIsNoUnitLoad)
{
    std::vector<float> reported;
    // The report arrives inside the call: the value is checked right after it, and the lambda
    // itself sees that no load has been requested yet.
    pool->InitMagic(nullptr, [&](float v) {
        reported.push_back(v);
        EXPECT_TRUE(loader->requests.empty()) << "before any load";
    });
    EXPECT_EQ(reported, std::vector<float>{1.0F});
    EXPECT_EQ(loader->requests, (std::vector<std::string>{"skeleton ani/bullets/copy1", "skeleton ani/bullets/copy2"}));
    // Two loads are pending at this point, yet the pool does not count itself as caching, since
    // only unit views are counted.
    EXPECT_FALSE(pool->Caching());
    loader->ArriveAll();
    EXPECT_TRUE(pool->HasCached("copy1"));
    EXPECT_TRUE(pool->HasCached("copy2"));
}

TEST_F(BattleObjectPoolTest, TwoRequestsOfOneSkinOnAnEmptyPoolLoadTwoViewsAndParkNone)
{
    std::vector<Engine::GameObject*> got;
    pool->GetCachedUnit(soldier, "footman", [&](Engine::GameObject& o) { got.push_back(&o); });
    // The second request comes before anything has arrived. It must start a load of its own rather
    // than wait for the first, since one view cannot serve two units.
    pool->GetCachedUnit(soldier, "footman", [&](Engine::GameObject& o) { got.push_back(&o); });
    EXPECT_EQ(pool->CachingAmount(), 2);
    EXPECT_TRUE(pool->Caching());
    loader->ArriveAll();
    ASSERT_EQ(got.size(), 2U);
    EXPECT_NE(got[0], got[1]);
    EXPECT_FALSE(pool->HasCached("footman"));
    EXPECT_EQ(pool->CachingAmount(), 0);
    // Both templates come before both skeletons, because a visual is requested only when its
    // template has arrived and the queue is served in order.
    EXPECT_EQ(loader->requests,
              (std::vector<std::string>{"templates/battle/unit", "templates/battle/unit",
                                        "skeleton ani/soldiers/footman", "skeleton ani/soldiers/footman"}));
    auto* record = got[0]->getComponent<HotFix_Common::UnitView>();
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->Animation.get(), nullptr);
    // The template arrives from the loader under the name "unit", so the pool must have renamed it
    // after the skin.
    EXPECT_EQ(got[0]->name(), "footman");
}

TEST_F(BattleObjectPoolTest, AParkedViewComesBackActivatedInTheSameCall)
{
    Engine::GameObject* view = engine.runtime.createObject("v");
    // Parking switches the view off and moves it to the invalid position. No callback is needed
    // for this.
    pool->CacheUnit(soldier, "footman", view, nullptr);
    EXPECT_FALSE(view->activeSelf());
    EXPECT_EQ(view->transform().localPosition(), GameConfig::InvalidPosition);
    EXPECT_TRUE(pool->HasCached("footman"));
    Engine::GameObject* got = nullptr;
    // Nothing is stepped and no load arrives before the check, so the view can only have been
    // handed over inside this call.
    pool->GetCachedUnit(soldier, "footman", [&](Engine::GameObject& o) { got = &o; });
    EXPECT_EQ(got, view) << "handed over before the get returned";
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(loader->requests.empty());
}

TEST_F(BattleObjectPoolTest, TheOldestParkedObjectGoesFirst)
{
    Engine::GameObject* first = engine.runtime.createObject("a");
    Engine::GameObject* second = engine.runtime.createObject("b");
    // Both objects are parked under one name, so the two gets below can differ only in the order
    // of parking.
    pool->CacheSceneObject("x", "Spark", first, nullptr);
    pool->CacheSceneObject("x", "Spark", second, nullptr);
    std::vector<Engine::GameObject*> got;
    pool->GetCachedSceneObject("x", "Spark", [&](Engine::GameObject& o) { got.push_back(&o); });
    pool->GetCachedSceneObject("x", "Spark", [&](Engine::GameObject& o) { got.push_back(&o); });
    EXPECT_EQ(got, (std::vector<Engine::GameObject*>{first, second}));
}

TEST_F(BattleObjectPoolTest, TowerAndMonsterDefinitionsGetNoView)
{
    for (const CardType type : {CardType::Tower, CardType::Monster}) {
        UnitBase row;
        row.m_unitType = type;
        bool called = false;
        pool->CacheUnit(row, "tower", nullptr, [&](Engine::GameObject&) { called = true; });
        // Lets any load that had been queued arrive; otherwise the callback could be silent merely
        // because its load was still waiting.
        loader->ArriveAll();
        EXPECT_FALSE(called);
        EXPECT_EQ(pool->CachingAmount(), 0);
    }
    EXPECT_TRUE(loader->requests.empty());
}

// Every way a unit-view load can end lowers the count, and the unit gets a view.
TEST_F(BattleObjectPoolTest, AViewWhosePiecesDoNotLoadIsAPlaceholderAndTheCountFalls)
{
    struct Row {
        const char* what;
        std::string missing;
        bool dropVisual;
        bool placeholderVisual;
    };
    // The template goes by the name "unit" and the visual by the skin's name, so `missing` picks
    // which of the two fails. Only a missing visual yields a placeholder; without the template a
    // plain view still receives the real visual.
    const Row rows[] = {{"the view template is missing: a view of its own takes the visual", "unit", false, false},
                        {"the visual is missing", "knight", false, true},
                        {"the visual's loader gives up", "", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        loader->missing = row.missing;
        Engine::GameObject* got = nullptr;
        // The views of earlier rows were handed out and not parked, so the same skin misses the
        // pool again and both loads are requested anew.
        pool->GetCachedUnit(soldier, "knight", [&](Engine::GameObject& o) { got = &o; });
        loader->ArriveOne(); // the view template
        if (row.dropVisual) {
            // Dropping the request destroys its callback without calling it. The count must fall
            // all the same, or the pool would report loading forever.
            loader->DropOne();
            EXPECT_EQ(pool->CachingAmount(), 0);
            EXPECT_EQ(got, nullptr) << "a dropped load hands nothing over";
            continue;
        }
        loader->ArriveOne(); // the visual
        EXPECT_EQ(pool->CachingAmount(), 0);
        ASSERT_NE(got, nullptr) << "the unit is not left without a view";
        auto* record = got->getComponent<HotFix_Common::UnitView>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Placeholder, row.placeholderVisual);
        EXPECT_EQ(got->transform().findChild("placeholder") != nullptr, row.placeholderVisual);
        EXPECT_EQ(record->HasVisual(), !row.placeholderVisual);
    }
}

TEST_F(BattleObjectPoolTest, AViewDestroyedWhileItsVisualLoadsLeavesNoOrphanAndLowersTheCount)
{
    bool called = false;
    pool->GetCachedUnit(soldier, "archer", [&](Engine::GameObject&) { called = true; });
    loader->ArriveOne(); // the view
    // The unit has not been given its view yet, so it is looked up among the pool's children,
    // where it waits under the skin's name.
    Engine::GameObject* view =
        pool->transform().findChild("archer") ? &pool->transform().findChild("archer")->gameObject() : nullptr;
    ASSERT_NE(view, nullptr);
    view->destroy();
    // The frame lets the destruction finish, so the visual then arrives for a view that no longer
    // exists.
    engine.step(0.02);
    Engine::GameObject* visual = engine.runtime.createObject("archer-visual");
    // A handle turns null when its object is destroyed, where the plain pointer would be left
    // dangling and could not be tested.
    Engine::Handle<Engine::GameObject> visualHandle(visual);
    // The callback is called by hand instead of through ArriveOne, so that the test knows the
    // visual and can follow what becomes of it.
    HeldLoader::Pending p = std::move(loader->pending.front());
    loader->pending.pop_front();
    p.callback(visual);
    engine.step(0.02);
    EXPECT_EQ(visualHandle.get(), nullptr) << "the visual is destroyed with no view to take it";
    EXPECT_FALSE(called);
    EXPECT_EQ(pool->CachingAmount(), 0);
}

TEST_F(BattleObjectPoolTest, APlayedSkeletonRecordReturnsToThePoolAndIgnoresPlaysWhilePlaying)
{
    Engine::GameObject* first = nullptr;
    pool->GetCachedSkeletonAnimation("ani/bullets", "boom", [&](Engine::GameObject& o) { first = &o; });
    loader->ArriveAll();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(pool->HasCached("boom")) << "handed to the caller, not parked";
    auto* record = first->getComponent<HotFix_Common::CachedSkeletonAnimation>();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->Loaded());
    int played = 0;
    // The callback runs within Play, as the count is already 1 before any frame has passed.
    record->Play([&](Engine::GameObject&) { ++played; }, nullptr, {}, "hit", 1.0F, 1);
    EXPECT_TRUE(first->activeSelf());
    record->Play([&](Engine::GameObject&) { ++played; }, nullptr, {}, "hit", 1.0F, 1);
    EXPECT_EQ(played, 1) << "a request while it still plays is dropped";
    engine.step(0.1); // the animation has no length here: it ends at once
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(pool->HasCached("boom"));
    Engine::GameObject* again = nullptr;
    pool->GetCachedSkeletonAnimation("ani/bullets", "boom", [&](Engine::GameObject& o) { again = &o; });
    // The same object coming back shows that the finished record was parked by itself; the test
    // never returned it.
    EXPECT_EQ(again, first);
    // A unit view is activated on its way out of the pool, but a record stays inactive until its
    // Play is called.
    EXPECT_FALSE(again->activeSelf()) << "a record is handed over inactive";
}

} // namespace

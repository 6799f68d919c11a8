// A unit builds its view through the installed unit views: the view
// component of its kind (with a buff controller for all but spells and
// treasure boxes), a view made in advance parked out of sight, and the pooled
// view object parented under the unit's scene object as "View" and bound, or
// destroyed when the unit's scene object is gone by then. Kinds without a
// view component log it and run on without a view.

#include "InstalledViews.h"
#include "SkillTestWorld.h"

#include "battle/view/UnitController.h"
#include "battle/view/UnitViews.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"

#include <functional>
#include <optional>

namespace SkillTest {
namespace {

class BoundView : public UnitController {
public:
    std::optional<Engine::Vector3> ViewPosition() const override { return std::nullopt; }
    void UpdateRenderPosition(const BattleUnitObject&, RenderFraction) override {}
    void InitView(Engine::GameObject& view) override { initView = &view; }
    Engine::GameObject* initView = nullptr;
};

class RecordingUnitViews : public UnitViews {
public:
    RecordingUnitViews() = default;
    RecordingUnitViews(const RecordingUnitViews&) = delete;
    RecordingUnitViews& operator=(const RecordingUnitViews&) = delete;

    // The string_view is copied, since the text it refers to need not outlive the call. Each call
    // overwrites the previous record, so one recorder serves one unit at a time.
    Made CreateUnitView(BattleUnitObject&, std::string_view name, Component c, bool withBuff) override
    {
        this->name = std::string(name);
        component = c;
        buffController = withBuff;
        return {Engine::GameObject::create(std::string(name)), &view};
    }
    void GetCachedUnit(BattleUnitObject&, std::function<void(Engine::GameObject&)> callback) override
    {
        // Held back instead of being called at once, so the view object arrives only when the test
        // says so. A second request replaces the first.
        pending = std::move(callback);
    }
    // The pool hands over a loaded view object.
    Engine::GameObject& Deliver()
    {
        // Needs an earlier GetCachedUnit: calling an empty std::function throws. The name "skin"
        // differs from "View", so the later name check proves a rename.
        Engine::GameObject& loaded = *Engine::GameObject::create("skin");
        pending(loaded);
        return loaded;
    }

    BoundView view;
    std::string name;
    // Stays empty until CreateUnitView is called, which tells a kind without a view component
    // apart from the others.
    std::optional<Component> component;
    bool buffController = false;
    std::function<void(Engine::GameObject&)> pending;
};

using C = UnitViews::Component;

TEST(UnitViewTest, EachKindGetsTheViewComponentOfItsKind)
{
    const struct {
        CardType type;
        std::optional<C> component;
        bool buffController;
    } cases[]{{CardType::Soldier, C::SoldierController, true},
              {CardType::Building, C::BuildingController, true},
              {CardType::Magic, C::MagicController, false},
              {CardType::Hero, C::HeroController, true},
              {CardType::Treasure, C::TreasureController, false},
              {CardType::ArsenalTower, C::ArsenalTowerController, true},
              {CardType::Crystal, C::CrystalController, true},
              {CardType::Tower, std::nullopt, false},
              {CardType::Monster, std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Declared first and so destroyed last, after the world and the views that use the engine.
        Engine::SteppedRuntime engine;
        World w;
        RecordingUnitViews views;
        const TestCommon::InstalledViews installed({.units = &views});
        BattleUnitObject& u = w.unit(w.team1(), At(0, 0), NamedUnit("u"));
        // The name in the unit's table row is changed to differ from both "u" and the template
        // argument, so "archer" in the checks can only come from m_unitName.
        const_cast<UnitBase&>(*u.m_unitBase).m_unitName = "archer";
        // Has to be set before createFromTemplate, which picks the component by this type.
        u.m_type = c.type;
        Engine::LogCapture log;
        u.createFromTemplate("ignored");
        // For Tower and Monster both sides are empty, which means that CreateUnitView was never
        // called.
        EXPECT_EQ(views.component, c.component);
        if (c.component) {
            EXPECT_EQ(views.buffController, c.buffController);
            EXPECT_EQ(views.name, "archer");
            EXPECT_EQ(u.m_viewController, &views.view);
            ASSERT_NE(u.m_sceneObject, nullptr);
            EXPECT_EQ(u.m_sceneObject->name(), "archer");
            EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
        } else {
            EXPECT_EQ(u.m_viewController, nullptr);
            EXPECT_EQ(log.count(Engine::LogLevel::Error, "view controller is null! "), 1);
        }
        // The view lives inside `views`, which is destroyed before `w`; without this the unit
        // would be left with a dangling pointer.
        u.m_viewController = nullptr;
    }
}

TEST(UnitViewTest, TheLoadedViewObjectIsBoundUnderTheUnitsSceneObject)
{
    const struct {
        const char* name;
        bool cached;
        bool sceneObjectGone;
    } cases[]{{"a unit in the battle", false, false},
              {"a unit made in advance", true, false},
              {"the unit's scene object is gone on arrival", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        World w;
        RecordingUnitViews views;
        const TestCommon::InstalledViews installed({.units = &views});
        BattleUnitObject& u = w.unit(w.team1(), At(3, 4), NamedUnit("u"));
        // The flag is read while the view is created, so setting it after createFromTemplate would
        // not park the scene object.
        u.m_bIsCacheView = c.cached;
        u.createFromTemplate("");
        ASSERT_NE(u.m_sceneObject, nullptr);
        Engine::Transform& own = u.m_sceneObject->transform();
        if (c.cached) {
            EXPECT_EQ(own.position().x, 1000);
            EXPECT_EQ(own.position().z, 1000);
        } else {
            // The logic position is (3, 4), yet the new scene object is still at x 0: creation
            // does not place it there.
            EXPECT_EQ(own.position().x, 0);
        }
        EXPECT_EQ(u.m_fixv3LogicPosition, At(3, 4)) << "the view never moves the unit";
        // Happens between the request and the delivery, like a load that finishes too late. `own`
        // refers to the destroyed object's transform from here on and is used only in the other
        // branch.
        if (c.sceneObjectGone)
            u.destroySceneObject();
        Engine::GameObject& loaded = views.Deliver();
        if (c.sceneObjectGone) {
            // Destruction is only marked at this point, so `loaded` can still be read.
            EXPECT_TRUE(loaded.isPendingDestroy());
            EXPECT_EQ(views.view.initView, nullptr);
        } else {
            EXPECT_EQ(loaded.transform().parent(), &own);
            EXPECT_EQ(loaded.name(), "View");
            EXPECT_EQ(loaded.transform().localPosition().x, 0);
            EXPECT_EQ(views.view.initView, &loaded);
        }
        u.m_viewController = nullptr;
    }
}

TEST(UnitViewTest, WithoutRegisteredViewsAUnitHasNoViewAndLogsNothing)
{
    // Tower has no view component and logs an error when views are installed; here even that
    // message must be absent.
    for (const CardType type : {CardType::Soldier, CardType::Tower}) {
        SCOPED_TRACE(static_cast<int>(type));
        World w;
        BattleUnitObject& u = w.unit(w.team1(), At(0, 0), NamedUnit("u"));
        u.m_type = type;
        Engine::LogCapture log;
        u.createFromTemplate("");
        EXPECT_EQ(u.m_viewController, nullptr);
        // Without installed views no scene object is made either, so code that uses m_sceneObject
        // has to expect null.
        EXPECT_EQ(u.m_sceneObject, nullptr);
        EXPECT_EQ(log.count(Engine::LogLevel::Error), 0);
    }
}

} // namespace
} // namespace SkillTest

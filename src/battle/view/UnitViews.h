#pragma once
// The unit views of the battle scene as a unit builds its own view
// (BattleUnitObject::createFromTemplate): the scene makes the unit's scene
// object with the view component of its kind, and its object pool hands over
// the loaded view object of the unit's skin. The scene installs its
// implementation in the view set (BattleViews); without one (headless
// battles) the null views make none and the unit runs without a view. The model never reads a view back. Main thread.

#include <functional>
#include <string_view>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;
class UnitController;

class UnitViews {
public:
    // The view components a unit's scene object may carry, one per kind.
    enum class Component {
        SoldierController,
        BuildingController,
        MagicController,
        HeroController,
        TreasureController,
        ArsenalTowerController,
        CrystalController,
    };
    struct Made {
        Engine::GameObject* sceneObject = nullptr; // the unit's own, empty scene object
        UnitController* view = nullptr;            // its view component, bound to the unit
    };

    virtual ~UnitViews() = default;

    // An empty scene object named `name` under the map's scene object, with
    // the view component `component` (bound to `unit`: UnitController::Unit)
    // and, with `withBuffController`, a BuffController whose unit is `unit`.
    // Nothing made when the scene cannot make it.
    virtual Made CreateUnitView(BattleUnitObject& unit, std::string_view name, Component component,
                                bool withBuffController) = 0;
    // LoadPreloadRes::GetCachedUnit: hands `callback` a pooled view object of
    // the unit's skin, loading one when the pool has none (possibly in a
    // later frame, possibly never).
    virtual void GetCachedUnit(BattleUnitObject& unit, std::function<void(Engine::GameObject&)> callback) = 0;
    // A scene shows units (false for the null views: a headless battle lacks
    // no unit view).
    [[nodiscard]] virtual bool ShowsUnits() const noexcept { return true; }
};

// Makes no view and hands over no view object.
class NullUnitViews final : public UnitViews {
public:
    Made CreateUnitView(BattleUnitObject&, std::string_view, Component, bool) override { return {}; }
    void GetCachedUnit(BattleUnitObject&, std::function<void(Engine::GameObject&)>) override {}
    [[nodiscard]] bool ShowsUnits() const noexcept override { return false; }
};

} // namespace HotFix_Common

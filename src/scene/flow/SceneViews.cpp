/*
 * Gives battle units and skills their scene objects. A unit's object is created under the current
 * map's and receives the view component of its kind and, on request, a buff controller. A skill's
 * controller sits on a named child of that object, reached through the unit's m_viewController, so
 * the view must be in place before skills are bound. Without a runtime nothing is created and the
 * result is empty or null; without a pool the request is dropped and its callback never runs.
 */
#include "scene/flow/SceneViews.h"

#include "scene/buff/BuffController.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/skill/SkillControllerBase.h"
#include "scene/unit/ArsenalTowerController.h"
#include "scene/unit/CrystalController.h"
#include "scene/unit/HeroController.h"
#include "scene/unit/MagicController.h"
#include "scene/unit/TreasureController.h"

#include "battle/core/GameData.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace HotFix_Common {

namespace {

// The view component of a unit kind.
UnitControllerBase* AddView(Engine::GameObject& object, UnitViews::Component component)
{
    using C = UnitViews::Component;
    switch (component) {
    case C::SoldierController:
        return object.addComponent<SoldierController>();
    case C::BuildingController:
        return object.addComponent<BuildingController>();
    case C::MagicController:
        return object.addComponent<MagicController>();
    case C::HeroController:
        return object.addComponent<HeroController>();
    case C::TreasureController:
        return object.addComponent<TreasureController>();
    case C::ArsenalTowerController:
        return object.addComponent<ArsenalTowerController>();
    case C::CrystalController:
        return object.addComponent<CrystalController>();
    }
    // Reached only by a value that matches no case above; such a unit gets the soldier view
    // instead of none.
    return object.addComponent<SoldierController>();
}

} // namespace

UnitViews::Made SceneUnitViews::CreateUnitView(BattleUnitObject& unit, std::string_view name, Component component,
                                               bool withBuffController)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return {};
    const MapObject* current = MapObject::Current();
    Engine::GameObject* map = current ? current->sceneObject : nullptr;
    // With no current map, or a map without a scene object, the parent passed is null.
    Engine::GameObject* object = runtime->createObject(std::string(name), map ? &map->transform() : nullptr);
    UnitControllerBase* view = AddView(*object, component);
    view->SetUnit(unit);
    if (withBuffController)
        object->addComponent<BuffController>()->SetUnit(unit);
    return {object, view};
}

void SceneUnitViews::GetCachedUnit(BattleUnitObject& unit, std::function<void(Engine::GameObject&)> callback)
{
    if (LoadPreloadRes* pool = LoadPreloadRes::getInstance())
        pool->GetCachedUnit(unit, std::move(callback));
}

SkillController* SceneSkillViews::BindSkillController(SkillData& skill, const std::string& objectName,
                                                      const std::string& className)
{
    BattleUnitObject* unit = skill.Unit();
    // A controller that is not a UnitControllerBase fails the cast and is treated like a unit
    // without a view.
    auto* view = unit ? dynamic_cast<UnitControllerBase*>(unit->m_viewController) : nullptr;
    Engine::GameObject* object = view ? view->View() : nullptr;
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!object || !runtime)
        return nullptr;
    // The search covers direct children and ignores className: a controller found under this name
    // is returned as it is. A child with the name but no controller is passed over.
    for (std::size_t i = 0; i < object->childCount(); ++i) {
        Engine::GameObject* child = object->child(i);
        if (child->name() == objectName)
            if (auto* found = child->getComponent<SkillControllerBase>())
                return found;
    }
    Engine::GameObject* holder = runtime->createObject(objectName, &object->transform());
    holder->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    return SkillControllerBase::AddByName(*holder, className);
}

} // namespace HotFix_Common

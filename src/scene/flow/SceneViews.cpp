#include "scene/flow/SceneViews.h"

#include "scene/pool/LoadPreloadRes.h"
#include "scene/unit/MarkerUnitView.h"

#include "battle/core/GameData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/modes/maps/MapObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace HotFix_Common {

UnitViews::Made SceneUnitViews::CreateUnitView(BattleUnitObject& unit, std::string_view name, Component, bool)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return {};
    const MapObject* current = MapObject::Current();
    Engine::GameObject* map = current ? current->sceneObject : nullptr;
    Engine::GameObject* object = runtime->createObject(std::string(name), map ? &map->transform() : nullptr);
    auto* view = object->addComponent<MarkerUnitView>();
    view->Bind(unit);
    return {object, view};
}

void SceneUnitViews::GetCachedUnit(BattleUnitObject& unit, std::function<void(Engine::GameObject&)> callback)
{
    if (LoadPreloadRes* pool = LoadPreloadRes::getInstance())
        pool->GetCachedUnit(unit, std::move(callback));
}

} // namespace HotFix_Common

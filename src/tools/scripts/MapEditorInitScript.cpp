/*
 * Starts a routine that builds the terrain grid of a given object and then sets up its navigation.
 * The object is passed as a handle because the routine spans frames and the object may be
 * destroyed meanwhile.
 */
#include "tools/scripts/MapEditorInitScript.h"

#include "battle/model/nav/Terrain.h"
#include "engine/GameObject.h"
#include "scene/flow/BattleLevelSource.h"
#include "services/util/EngineTools.h"
#include "services/util/RoutineManager.h"

namespace HotFix_Common {

void MapEditorInitScript::start() { RoutineManager::DoRoutine(InitTerrain(Engine::Handle<Engine::GameObject>(AStar))); }

Engine::Routine MapEditorInitScript::InitTerrain(Engine::Handle<Engine::GameObject> grid)
{
    Engine::GameObject* object = grid.get();
    Terrain* terrain = object ? object->getComponent<Terrain>() : nullptr;
    if (!terrain) {
        EngineTools::LogError(object ? "MapEditorInitScript: \"" + object->name() + "\" has no Terrain"
                                     : std::string("MapEditorInitScript: no AStar object"));
        co_return;
    }
    if (!terrain->Init())
        co_return;
    // Waits for the whole grid, as FinishNavigation needs it built; the empty callback discards
    // the float it is given.
    co_await RoutineManager::DoRoutine(terrain->CreateGrid([](float) {}));
    // The grid may have gone while it was built.
    if (Engine::GameObject* built = grid.get(); built && built->getComponent<Terrain>() == terrain)
        FinishNavigation(*built, *terrain);
    co_await Engine::WaitForSeconds{0.2f};
}

} // namespace HotFix_Common

#pragma once
// The map editor's set-up: when first updated it builds the navigation grid
// of its `AStar` object (Terrain::Init, then the grid routine to its end),
// gives that object its path facade (a PathRequestManager over a
// Pathfinding of the terrain) and ends 0.2 s later. The work runs through
// RoutineManager, so it goes on if this script's object goes. Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace HotFix_Common {

class MapEditorInitScript : public Engine::Component {
public:
    // The set-up routine over `grid`: ends at once (logged) without a grid
    // object or its Terrain, and after the terrain's own error line when its
    // settings are refused.
    [[nodiscard]] static Engine::Routine InitTerrain(Engine::Handle<Engine::GameObject> grid);

    Engine::GameObject* AStar = nullptr;

protected:
    void start() override;
};

} // namespace HotFix_Common

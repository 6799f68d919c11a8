#pragma once
// The shell's component types under the names scenes and templates give
// them: the screen host under the name of every screen host, BattleUI, the
// scene helpers, the widgets and the intro's shots. One line per type.

namespace Engine {
class ComponentRegistry;
}

void RegisterShellComponents(Engine::ComponentRegistry& registry);

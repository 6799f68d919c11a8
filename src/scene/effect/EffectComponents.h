#pragma once
// Registers the effect components by name (with and without the
// "HotFix_Common." prefix), so that effect templates can carry them.

namespace Engine {
class ComponentRegistry;
}

namespace HotFix_Common {

void RegisterEffectComponents(Engine::ComponentRegistry& registry);

} // namespace HotFix_Common

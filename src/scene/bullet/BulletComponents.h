#pragma once
// The bullet views' components in the component registry, under their
// names with and without "HotFix_Common.".

namespace Engine {
class ComponentRegistry;
} // namespace Engine

namespace HotFix_Common {

void RegisterBulletComponents(Engine::ComponentRegistry& registry);

} // namespace HotFix_Common

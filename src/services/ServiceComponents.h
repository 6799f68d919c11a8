#pragma once
// Registers the services' scene components under their type names, so that
// object templates and scenes can place them ("LocaleForStaticText",
// "AudioManager", ...). The shell calls it once for its runtime.

namespace Engine {
class ComponentRegistry;
} // namespace Engine

class ServiceComponents {
public:
    static void Register(Engine::ComponentRegistry& registry);
};

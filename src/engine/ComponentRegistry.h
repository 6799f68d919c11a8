#pragma once
// Component types by name, so object templates can name the components of
// their nodes. Each layer registers its template-built components at start-up
// (the engine's own UI components are registered by the Runtime).

#include "engine/GameObject.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;

    // Registers T under `name` (replacing an earlier registration of that name).
    template <class T>
    void add(std::string name)
    {
        add(std::move(name), [](GameObject& object) -> Component* { return object.addComponent<T>(); });
    }
    void add(std::string name, Factory factory);

    [[nodiscard]] bool contains(std::string_view name) const;
    // Adds a component of the named type to `object`; null when the name is unknown.
    Component* create(std::string_view name, GameObject& object) const;

private:
    std::map<std::string, Factory, std::less<>> m_factories;
};

} // namespace Engine

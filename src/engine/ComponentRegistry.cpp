/*
 * Keeps component factories by name; the map's transparent comparator lets lookups use a
 * string_view without building a string.
 */
#include "engine/ComponentRegistry.h"

#include <stdexcept>

namespace Engine {

void ComponentRegistry::add(std::string name, Factory factory)
{
    if (name.empty() || !factory)
        throw std::invalid_argument("ComponentRegistry::add: empty name or factory");
    m_factories[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::contains(std::string_view name) const { return m_factories.find(name) != m_factories.end(); }

Component* ComponentRegistry::create(std::string_view name, GameObject& object) const
{
    const auto it = m_factories.find(name);
    // Null may also come from the factory itself, not just an unknown name.
    return it == m_factories.end() ? nullptr : it->second(object);
}

} // namespace Engine

/*
 * Keeps a group of light objects that are switched on or off together. Loading only stores their
 * paths; Bind later turns those paths into object handles, and both switches call it first, so
 * they also work before awake has run.
 */
#include "scene/unit/ArsenalTowerLight.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void ArsenalTowerLight::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    if (const auto it = fields.find("list"); it != fields.end() && it->is_array())
        for (const nlohmann::json& path : *it)
            if (path.is_string())
                m_paths.push_back(path.get<std::string>());
}

void ArsenalTowerLight::awake() { Bind(); }

void ArsenalTowerLight::Bind()
{
    // Once any light is found the list stays as it is, so repeated calls add no duplicates; while
    // it is empty, every call searches again.
    if (!list.empty())
        return;
    for (const std::string& path : m_paths)
        if (Engine::Transform* found = transform().find(path))
            list.emplace_back(&found->gameObject());
}

void ArsenalTowerLight::OpenLight()
{
    Bind();
    for (const Engine::Handle<Engine::GameObject>& light : list)
        if (Engine::GameObject* each = light.get())
            each->setActive(true);
}

void ArsenalTowerLight::CloseLight()
{
    Bind();
    for (const Engine::Handle<Engine::GameObject>& light : list)
        if (Engine::GameObject* each = light.get())
            each->setActive(false);
}

} // namespace HotFix_Common

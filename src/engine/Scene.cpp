/*
 * Builds a scene and lists its top-level objects as a copy of raw pointers, while the scene itself
 * keeps owning them.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, bool persistent) : m_name(std::move(name)), m_persistent(persistent) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& root : m_roots)
        out.push_back(root.get());
    return out;
}

} // namespace Engine

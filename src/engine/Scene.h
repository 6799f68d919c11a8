#pragma once
// One loaded scene: a name and its top-level objects, which it owns. The
// runtime also keeps one scene named "DontDestroyOnLoad" for the objects that
// survive scene loads. Made and deleted by the SceneManager only.

#include "engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene final : public Object {
public:
    ~Scene() override;

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    // False once an unload has started.
    [[nodiscard]] bool isLoaded() const noexcept { return m_loaded; }
    [[nodiscard]] bool isPersistent() const noexcept { return m_persistent; }
    [[nodiscard]] std::size_t rootCount() const noexcept { return m_roots.size(); }
    [[nodiscard]] GameObject* root(std::size_t index) const noexcept
    {
        return index < m_roots.size() ? m_roots[index].get() : nullptr;
    }
    [[nodiscard]] std::vector<GameObject*> rootObjects() const;

private:
    friend class Runtime;
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    Scene(std::string name, bool persistent);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    bool m_loaded = true;
    bool m_persistent = false;
};

} // namespace Engine

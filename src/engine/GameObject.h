#pragma once
// A scene object: name, active flag, render layer, one Transform, components,
// children. Owned by its parent or, at the top, by its scene; made through
// Runtime::createObject (or GameObject::create) and never deleted by callers:
// destroy() marks it and the runtime deletes it at the end of the frame.
// Main thread only.

#include "engine/MessageArgument.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class Runtime;
class Scene;

class GameObject final : public Object {
public:
    // Creates an object in the current runtime (Runtime::current()), under
    // `parent` or at the top of the active scene.
    static GameObject* create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // --- activity ------------------------------------------------------------
    [[nodiscard]] bool activeSelf() const noexcept { return m_activeSelf; }
    // Active itself and every ancestor active: only then its components run.
    [[nodiscard]] bool activeInHierarchy() const noexcept { return m_activeInHierarchy; }
    void setActive(bool active);

    // --- layer ---------------------------------------------------------------
    [[nodiscard]] int layer() const noexcept { return m_layer; }
    // 0 to 31; throws std::invalid_argument otherwise.
    void setLayer(int layer);
    void setLayerRecursively(int layer); // this object and every descendant

    // --- hierarchy -----------------------------------------------------------
    [[nodiscard]] Transform& transform() noexcept { return m_transform; }
    [[nodiscard]] const Transform& transform() const noexcept { return m_transform; }
    [[nodiscard]] GameObject* parent() const noexcept { return m_parent; }
    [[nodiscard]] std::size_t childCount() const noexcept { return m_children.size(); }
    [[nodiscard]] GameObject* child(std::size_t index) const noexcept
    {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    [[nodiscard]] Scene* scene() const noexcept { return m_scene; }
    [[nodiscard]] Runtime& runtime() const noexcept { return *m_runtime; }

    // --- components ----------------------------------------------------------
    // Adds a T built from `args`; its created callback runs at once when the
    // object is active in the hierarchy, else on first activation.
    template <class T, class... Args>
    T* addComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attachComponent(std::move(component));
        return raw;
    }
    // First component that is a T (in the order they were added), or null.
    template <class T>
    [[nodiscard]] T* getComponent() const noexcept
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    [[nodiscard]] std::size_t componentCount() const noexcept { return m_components.size(); }
    [[nodiscard]] Component* componentAt(std::size_t index) const noexcept
    {
        return index < m_components.size() ? m_components[index].get() : nullptr;
    }

    // The first component whose full type name ("Engine.Camera") or unqualified
    // name ("Camera") is `name`, in the order they were added; null when none.
    [[nodiscard]] Component* getComponentByTypeName(std::string_view name) const;

    // --- messages ------------------------------------------------------------
    enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };
    // Calls the method `method` on every running component of this object that
    // has one (Component::receiveMessage), in the order they were added, and
    // returns how many did. With RequireReceiver, none is a logged error.
    int sendMessage(std::string_view method, const MessageArgument& argument = {},
                    SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // --- lifetime ------------------------------------------------------------
    // Deferred: the object and its subtree are deleted at the end of the frame.
    void destroy();
    [[nodiscard]] bool isPendingDestroy() const noexcept { return m_destroyPending; }
    // Moves the object's top-level ancestor into the scene that survives scene loads.
    void dontDestroyOnLoad();

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend class ObjectTemplates;

    GameObject(Runtime& runtime, std::string name);
    void attachComponent(std::unique_ptr<Component> component);
    // Removes this object from its parent's children or its scene's roots.
    std::unique_ptr<GameObject> takeFromOwner();
    void setSceneRecursive(Scene* scene);

    Runtime* m_runtime;
    std::string m_name;
    Transform m_transform{*this};
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    // Set while a template is being built, so that no callback runs on a half-built hierarchy.
    bool m_staged = false;
    bool m_destroyPending = false;
    bool m_destroying = false;
};

} // namespace Engine

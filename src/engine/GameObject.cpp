/*
 * Implements the object tree's ownership and the ways into an object's components. Each object
 * owns its children and components through unique pointers, while creation, activation,
 * registration and deferred destruction are handed to the Runtime. Name lookup and messages walk
 * the components in the order they were added.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

GameObject::GameObject(Runtime& runtime, std::string name) : m_runtime(&runtime), m_name(std::move(name)) {}

// Children go first, while this object's components still exist. The components are then popped
// one at a time, which fixes their order as last added, first destroyed; a plain clear() would
// leave that order to the library.
GameObject::~GameObject()
{
    m_children.clear();
    while (!m_components.empty())
        m_components.pop_back();
}

GameObject* GameObject::create(std::string name, Transform* parent)
{
    Runtime* runtime = Runtime::current();
    if (!runtime)
        throw std::logic_error("GameObject::create: no Runtime");
    return runtime->createObject(std::move(name), parent);
}

void GameObject::setActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    m_runtime->refreshActivation(*this);
}

void GameObject::setLayer(int layer)
{
    if (layer < 0 || layer > 31)
        throw std::invalid_argument("GameObject::setLayer: layer " + std::to_string(layer) + " outside 0..31");
    m_layer = layer;
}

// The layer is checked on this object before any child is visited, so a bad value throws with the
// whole subtree unchanged.
void GameObject::setLayerRecursively(int layer)
{
    setLayer(layer);
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->setLayerRecursively(layer);
}

// The back pointer is set and the component stored before the runtime sees it, so code run by
// registration or activation can already reach the object and find the component on it.
void GameObject::attachComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    m_runtime->registerComponent(*raw);
    if (m_activeInHierarchy)
        m_runtime->activateComponent(*raw);
}

void GameObject::destroy() { m_runtime->destroy(this); }

void GameObject::dontDestroyOnLoad() { m_runtime->dontDestroyOnLoad(this); }

// Relies on the object being listed under its parent, or among its scene's roots when it has none.
// m_parent and m_scene keep their old values, so the caller has to update them; dropping the
// returned pointer deletes the object.
std::unique_ptr<GameObject> GameObject::takeFromOwner()
{
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const std::unique_ptr<GameObject>& o) { return o.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void GameObject::setSceneRecursive(Scene* scene)
{
    m_scene = scene;
    for (auto& c : m_children)
        c->setSceneRecursive(scene);
}

Component* GameObject::getComponentByTypeName(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (const auto& c : m_components) {
        const std::string full = c->typeName();
        if (full == name)
            return c.get();
        // Only the part after the last dot counts as the unqualified name: "A.B.C" is found by "C"
        // but not by "B.C".
        const std::size_t dot = full.rfind('.');
        if (dot != std::string::npos && std::string_view(full).substr(dot + 1) == name)
            return c.get();
    }
    return nullptr;
}

int GameObject::sendMessage(std::string_view method, const MessageArgument& argument, SendMessageOptions options)
{
    int received = 0;
    // By index: a receiver may add components, which then get the message too.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // The component is held by its own pointer, which stays valid if an added component makes
        // the vector reallocate.
        Component* c = m_components[i].get();
        if (!c->isActiveAndEnabled())
            continue;
        // A receiver that throws is logged and not counted, and the remaining components still get
        // the message.
        try {
            if (c->receiveMessage(method, argument))
                ++received;
        } catch (const std::exception& e) {
            Log::error("SendMessage " + std::string(method) + " to " + m_name + " threw: " + e.what());
        } catch (...) {
            Log::error("SendMessage " + std::string(method) + " to " + m_name + " threw");
        }
    }
    if (received == 0 && options == SendMessageOptions::RequireReceiver)
        Log::error("SendMessage " + std::string(method) + " has no receiver on " + m_name);
    return received;
}

} // namespace Engine

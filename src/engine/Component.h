#pragma once
// Base of scene components. The runtime calls the hooks on the main thread:
//   awake        once, when created on an active object (else at first activation)
//   onEnable     when it starts running (created, enabled, object activated)
//   start        once, before its first update
//   fixedUpdate  once per fixed physics step
//   update       every frame
//   lateUpdate   every frame, after every update and the routines
//   onDisable    when it stops running (disabled, object deactivated, destroyed)
//   onDestroy    once, when deleted, if awake ran
//   onBecameVisible / onBecameInvisible  when a renderer of the object starts
//                being seen by a camera / stops being seen by every camera
// An exception of any kind escaping a hook is logged with the component's type and object;
// the frame goes on. Components are added with GameObject::addComponent and
// deleted by the runtime only.

#include "engine/MessageArgument.h"
#include "engine/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Routine;
class RoutineHandle;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const noexcept { return *m_gameObject; }
    [[nodiscard]] Transform& transform() const noexcept;

    [[nodiscard]] bool enabled() const noexcept { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and created.
    [[nodiscard]] bool isActiveAndEnabled() const noexcept { return m_running; }

    template <class T>
    [[nodiscard]] T* getComponent() const noexcept;

    // Routines hosted by this component; they stop when it is destroyed or its
    // object is deactivated. The first step runs inside startRoutine.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Calls the method `method` of this component (receiveMessage, no
    // argument) once, `delaySeconds` of game time from now (0 or less: after
    // this frame's routines, or the next frame's when asked while the delayed
    // calls run). It runs while the component is disabled or its object
    // inactive and is dropped when the component is destroyed. Throws
    // std::invalid_argument for a delay that is not a number.
    void invoke(std::string method, float delaySeconds);
    // Drops the pending calls to `method`, or every pending call when empty.
    void cancelInvoke(std::string_view method = {});
    // A call to `method` (to any method when empty) is pending.
    [[nodiscard]] bool isInvoking(std::string_view method = {}) const;

    // Deferred to the end of the frame.
    void destroy();
    // destroy() was called on it or its object, which is not deleted yet.
    [[nodiscard]] bool isPendingDestroy() const noexcept;

    // Full type name with namespaces joined by points.
    [[nodiscard]] std::string typeName() const;

    // Values of an object template's "fields" for this component, applied
    // before awake. Unknown fields are ignored; a field of the wrong kind may
    // throw (nlohmann::json::exception), which the template builder logs.
    virtual void deserialize(const nlohmann::json& fields);

    // A message sent by method name (GameObject::sendMessage): true when this
    // component has a method of that name and ran it. Each class answers for
    // its own names and passes the others to its base.
    virtual bool receiveMessage(std::string_view method, const MessageArgument& argument);

    // Visibility hooks, called by the draw-list builder (render/RenderComponent).
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    GameObject* m_gameObject = nullptr;
    std::size_t m_slot = 0;         // index in the runtime's update list
    std::size_t m_routineCount = 0; // routines hosted here, so destroying skips the search
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_running = false; // onEnable ran and onDisable has not
    bool m_started = false;
    bool m_destroyPending = false;
};

} // namespace Engine

#include "engine/GameObject.h"

template <class T>
T* Engine::Component::getComponent() const noexcept
{
    return m_gameObject->getComponent<T>();
}

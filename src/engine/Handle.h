#pragma once
// Weak handle to an engine object (scene object, component, transform, scene).
// get() gives the object while it exists and null once it has been deleted,
// so an asynchronous arrival can check that its requester is still there:
//
//     loader.load(name, [self = Engine::Handle<MyView>(this)](auto asset) {
//         if (MyView* view = self.get()) view->apply(asset);   // else: changes nothing
//     });
//
// An object marked for destruction stays reachable until the end of the frame.
// Main thread only (the object may be deleted at any main-thread step).

#include "lockstep/Assert.h"

#include <concepts>
#include <memory>

namespace Engine {

template <class T>
class Handle {
public:
    Handle() noexcept = default;
    Handle(std::nullptr_t) noexcept {}
    Handle(T* object) noexcept : m_object(object)
    {
        if (object)
            m_life = object->lifeToken();
    }
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other)
    noexcept : m_object(other.m_object), m_life(other.m_life) {}

    [[nodiscard]] T* get() const noexcept { return m_life.expired() ? nullptr : m_object; }
    [[nodiscard]] bool alive() const noexcept { return m_object && !m_life.expired(); }
    explicit operator bool() const noexcept { return alive(); }
    // Reaching through a handle needs its object: check alive() (or take
    // get()) where it may be gone.
    T* operator->() const noexcept
    {
        CLIENT_ASSERT(alive(), "reached through a handle whose object is gone");
        return m_object;
    }
    T& operator*() const noexcept
    {
        CLIENT_ASSERT(alive(), "reached through a handle whose object is gone");
        return *m_object;
    }
    void reset() noexcept
    {
        m_object = nullptr;
        m_life.reset();
    }

    // Two handles are equal when they were made from the same object.
    template <class U>
    [[nodiscard]] bool operator==(const Handle<U>& other) const noexcept
    {
        return m_object == other.m_object;
    }

private:
    template <class U>
    friend class Handle;

    T* m_object = nullptr;
    std::weak_ptr<const void> m_life;
};

} // namespace Engine

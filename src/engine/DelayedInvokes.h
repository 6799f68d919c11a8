#pragma once
// Delayed calls of a component's method by name (Component::invoke): each is
// due at a game time and runs once, after the frame's routines, through the
// component's receiveMessage, in the order of their due times (ties in the
// order they were asked). A call is the component's timer, not a routine it
// hosts: it runs whether or not the component is enabled or its object
// active, and is dropped with the component (once it is marked for
// destruction) or by cancelInvoke. A call asked
// for while the calls run waits for the next frame, even when due at once.
// Owned by the Runtime. Main thread only.

#include "engine/Handle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;

class DelayedInvokes {
public:
    // `method` of `target` at game time `due`.
    void add(Component& target, std::string method, double due);
    // Every pending call of `target` to `method`, or to any method when empty.
    void cancel(const Component& target, std::string_view method);
    [[nodiscard]] bool pending(const Component& target, std::string_view method) const;
    // Runs the calls due at game time `now`. A call that throws, or whose
    // component has no such method, is logged; the others still run.
    void run(double now);
    [[nodiscard]] std::size_t count() const noexcept { return m_calls.size(); }
    void clear() noexcept { m_calls.clear(); }

private:
    struct Call {
        Handle<Component> target;
        const Component* key = nullptr; // for cancel and pending; never reached through
        std::string method;
        double due = 0.0;
        std::uint64_t order = 0;
        bool cancelled = false; // cancelled while the due calls run
    };

    std::vector<Call> m_calls;
    std::vector<Call> m_due; // scratch of run()
    std::uint64_t m_nextOrder = 0;
};

} // namespace Engine

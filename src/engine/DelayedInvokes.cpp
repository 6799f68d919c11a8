/*
 * Keeps waiting calls in one list; each run moves the due ones into a second list, sorts it and
 * sends each call to its component. A method that runs may thus add calls without disturbing the
 * list being walked, and cancelling has to look at both lists.
 */
#include "engine/DelayedInvokes.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>

namespace Engine {

void DelayedInvokes::add(Component& target, std::string method, double due)
{
    m_calls.push_back(Call{Handle<Component>(&target), &target, std::move(method), due, m_nextOrder++});
}

void DelayedInvokes::cancel(const Component& target, std::string_view method)
{
    // Compares addresses only, so a call whose component is gone can match too; run() would have
    // dropped it anyway.
    const auto matches = [&](const Call& c) { return c.key == &target && (method.empty() || c.method == method); };
    std::erase_if(m_calls, matches);
    // A running method may cancel while run() iterates this list, so entries are marked instead of
    // erased.
    for (Call& c : m_due)
        c.cancelled = c.cancelled || matches(c);
}

bool DelayedInvokes::pending(const Component& target, std::string_view method) const
{
    // Calls already moved to the due list no longer count as pending, even before their turn.
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return c.key == &target && c.target.alive() && (method.empty() || c.method == method);
    });
}

void DelayedInvokes::run(double now)
{
    m_due.clear();
    std::erase_if(m_calls, [&](Call& c) {
        if (!c.target.alive())
            return true;
        if (c.due > now)
            return false;
        m_due.push_back(std::move(c));
        return true;
    });
    // Due times 2.0, 1.5 and 2.0 with orders 3, 4 and 5 run as 4, 3, 5.
    std::stable_sort(m_due.begin(), m_due.end(),
                     [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Call& call : m_due) {
        // An earlier call of this pass may have cancelled it; one marked for
        // destruction is as good as gone.
        Component* target = call.target.get();
        if (!target || call.cancelled || target->isPendingDestroy())
            continue;
        // Built before the call, so the handlers need nothing from the component afterwards.
        const std::string where = target->typeName() + " on \"" + target->gameObject().name() + "\"";
        try {
            if (!target->receiveMessage(call.method, {}))
                Log::error("Invoke: " + where + " has no method \"" + call.method + "\"");
        } catch (const std::exception& e) {
            Log::error("Invoke of \"" + call.method + "\" on " + where + " failed: " + e.what());
        } catch (...) {
            Log::error("Invoke of \"" + call.method + "\" on " + where + " failed: an exception of unknown type");
        }
    }
    m_due.clear();
}

} // namespace Engine

/*
 * Carries closures from posting threads to the thread that calls dispatch(). Posting appends under
 * a lock; dispatch() stores the new time, runs the undelayed batch, then picks out and runs the
 * delayed items that are due.
 */
#include "engine/MainThreadDispatcher.h"

#include "engine/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace Engine {

bool MainThreadDispatcher::post(Action action)
{
    if (!action || closed())
        return false;
    std::lock_guard lock(m_actionsLock);
    m_actions.push_back(std::move(action));
    return true;
}

bool MainThreadDispatcher::postDelayed(Action action, double delaySeconds)
{
    if (!action || closed())
        return false;
    // With the latest dispatch at 10.0, a delay of 0.5 is due at 10.5, so a dispatch at 10.4 keeps
    // it.
    const double due = now() + delaySeconds;
    std::lock_guard lock(m_delayedLock);
    m_delayed.push_back({due, std::move(action)});
    return true;
}

void MainThreadDispatcher::run(Action& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        Log::error(std::string("MainThreadDispatcher: action failed: ") + e.what());
    } catch (...) {
        // Script hosts throw kinds of their own: the actions after it still run.
        Log::error("MainThreadDispatcher: action failed: an exception of unknown type");
    }
}

void MainThreadDispatcher::dispatch(double now)
{
    // Stored before any action runs, so a postDelayed() made inside one counts from this
    // dispatch's time.
    m_now.store(now, std::memory_order_release);

    m_currentActions.clear();
    {
        std::lock_guard lock(m_actionsLock);
        m_currentActions.swap(m_actions);
    }
    for (Action& action : m_currentActions)
        run(action);
    m_currentActions.clear();

    m_currentDelayed.clear();
    {
        std::lock_guard lock(m_delayedLock);
        // Compacts in place and keeps posting order. If only the middle of three items is due,
        // item 2 slides into slot 1 and the resize leaves two. The `kept != i` test avoids moving
        // an item onto itself.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_delayed.size(); ++i) {
            if (m_delayed[i].time <= now)
                m_currentDelayed.push_back(std::move(m_delayed[i]));
            else if (kept != i)
                m_delayed[kept++] = std::move(m_delayed[i]);
            else
                ++kept;
        }
        m_delayed.resize(kept);
    }
    for (Delayed& item : m_currentDelayed)
        run(item.action);
    m_currentDelayed.clear();
}

std::size_t MainThreadDispatcher::pendingCount() const
{
    // The locks are taken in turn, so the sum may not match any single moment.
    std::size_t n = 0;
    {
        std::lock_guard lock(m_actionsLock);
        n += m_actions.size();
    }
    std::lock_guard lock(m_delayedLock);
    return n + m_delayed.size();
}

} // namespace Engine

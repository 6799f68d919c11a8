/*
 * Keeps one process-wide count of bytes held by running opens and blocks a take that would pass
 * the limit. A thread's outermost Scope gets a rising id in the active set, and nested scopes
 * reuse it through t_open. Giving bytes back or ending an open wakes the waiting threads, which
 * check again.
 */
#include "services/detail/BundleBudget.h"

#include "services/AssetBundle.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

namespace ServicesDetail {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t used = 0;
    std::uint64_t peak = 0;
    std::uint64_t nextId = 0;
    std::set<std::uint64_t> active; // opens running, oldest first
};

State& state()
{
    // Never destroyed: pool threads may still end an open while the process exits.
    static State* s = new State;
    return *s;
}

thread_local std::uint64_t t_open = 0; // this thread's open, 0 outside one

} // namespace

std::atomic<std::uint64_t> BundleBudget::limit{AssetBundle::kMaxBytesInFlight};

BundleBudget::Scope::Scope()
{
    if (t_open != 0)
        return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    t_open = ++s.nextId;
    s.active.insert(t_open);
    m_outer = true;
}

BundleBudget::Scope::~Scope()
{
    give(m_held);
    if (!m_outer)
        return;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.active.erase(t_open);
    }
    t_open = 0;
    // The next open may now be the oldest and allowed to go on even if no bytes were freed.
    s.changed.notify_all();
}

void BundleBudget::Scope::take(std::uint64_t bytes)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    // With a limit of 100 and 80 used, a take of 30 waits until at most 70 are used or this open
    // is the oldest. The oldest may exceed the limit.
    s.changed.wait(
        lock, [&] { return s.used + bytes <= limit.load(std::memory_order_relaxed) || *s.active.begin() == t_open; });
    s.used += bytes;
    s.peak = std::max(s.peak, s.used);
    m_held += bytes;
}

void BundleBudget::Scope::give(std::uint64_t bytes) noexcept
{
    // Clamped to what this scope holds, so used cannot drop below zero.
    bytes = std::min(bytes, m_held);
    if (bytes == 0)
        return;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.used -= bytes;
    }
    m_held -= bytes;
    s.changed.notify_all();
}

std::uint64_t BundleBudget::peak() noexcept
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.peak;
}

void BundleBudget::resetPeak() noexcept
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.peak = s.used;
}

} // namespace ServicesDetail

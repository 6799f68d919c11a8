#include "services/assets/BundleBudget.h"

#include "services/assets/AssetBundle.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace ServicesDetail {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t limit = AssetBundle::kMaxBytesInFlight;
    std::uint64_t used = 0;
    std::uint64_t peak = 0;
    // Tickets in the order opens asked: only the oldest waiting one may take
    // room, so a large share is not passed over for ever by small ones.
    std::uint64_t nextTicket = 0;
    std::uint64_t serving = 0;
};

State& state()
{
    // Never destroyed: pool threads may still end an open while the process exits.
    static State* s = new State;
    return *s;
}

// This thread's open: whether it holds a share, and what the share left for
// later reservations.
thread_local bool t_hasShare = false;
thread_local std::uint64_t t_spare = 0;

// Waits for room for `bytes`, holding nothing; false when they pass the bound on their own.
bool admit(std::uint64_t bytes)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    if (bytes > s.limit)
        return false;
    const std::uint64_t ticket = s.nextTicket++;
    s.changed.wait(lock, [&] { return s.serving == ticket && (s.used + bytes <= s.limit || bytes > s.limit); });
    ++s.serving;
    const bool fits = bytes <= s.limit;
    if (fits) {
        s.used += bytes;
        s.peak = std::max(s.peak, s.used);
    }
    lock.unlock();
    s.changed.notify_all(); // the next ticket's turn
    return fits;
}

} // namespace

std::uint64_t BundleBudget::setLimit(std::uint64_t bytes) noexcept
{
    State& s = state();
    std::uint64_t previous = 0;
    {
        std::lock_guard lock(s.mutex);
        previous = s.limit;
        s.limit = bytes;
    }
    s.changed.notify_all();
    return previous;
}

bool BundleBudget::Scope::reserve(std::uint64_t bytes, std::uint64_t forInner)
{
    if (t_hasShare) {
        if (bytes > t_spare)
            return false;
        t_spare -= bytes;
        m_drawn += bytes;
        return true;
    }
    if (forInner > std::numeric_limits<std::uint64_t>::max() - bytes || !admit(bytes + forInner))
        return false;
    m_share = bytes + forInner;
    m_holdsShare = true;
    t_hasShare = true;
    t_spare = forInner;
    return true;
}

BundleBudget::Scope::~Scope()
{
    if (m_drawn > 0)
        t_spare += m_drawn;
    if (!m_holdsShare)
        return;
    t_hasShare = false;
    t_spare = 0;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.used -= m_share;
    }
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

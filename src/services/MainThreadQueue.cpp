/*
 * Passes actions to a poster when one is set and otherwise queues them, with one mutex guarding
 * both.
 */
#include "services/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct QueueState {
    std::mutex mutex;
    MainThreadQueue::Poster poster;
    std::vector<MainThreadQueue::Action> pending;
};

QueueState& state()
{
    static QueueState s;
    return s;
}

} // namespace

void MainThreadQueue::post(Action action)
{
    QueueState& s = state();
    Poster poster;
    {
        std::lock_guard lock(s.mutex);
        if (!s.poster) {
            s.pending.push_back(std::move(action));
            return;
        }
        poster = s.poster;
    }
    // Called outside the lock: the poster takes the dispatcher's own lock.
    poster(std::move(action));
}

void MainThreadQueue::setPoster(Poster poster)
{
    QueueState& s = state();
    std::lock_guard lock(s.mutex);
    // Actions already queued aren't handed to the new poster; they still need runPending().
    s.poster = std::move(poster);
}

std::size_t MainThreadQueue::runPending()
{
    QueueState& s = state();
    std::vector<Action> batch;
    {
        // Swapping the queue out lets the actions run unlocked, so they can call post() without
        // deadlocking on this mutex.
        std::lock_guard lock(s.mutex);
        batch.swap(s.pending);
    }
    for (Action& action : batch)
        action();
    return batch.size();
}

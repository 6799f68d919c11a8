#include "services/util/MainThreadQueue.h"

#include "engine/Runtime.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct QueueState {
    std::mutex mutex;
    MainThreadQueue::Poster poster;
    std::uint64_t boundRun = 0; // runId of the runtime the poster posts to; 0: none
    bool custom = false;        // set through setPoster: left alone by bindToCurrentRuntime
    std::vector<MainThreadQueue::Action> pending;
};

QueueState& state()
{
    // Never destroyed: a pool thread still finishing a read while the
    // process exits may post here after static destruction has begun.
    static QueueState* s = new QueueState;
    return *s;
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
    s.custom = static_cast<bool>(poster);
    s.poster = std::move(poster);
    s.boundRun = 0;
}

void MainThreadQueue::bindToCurrentRuntime()
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    QueueState& s = state();
    std::lock_guard lock(s.mutex);
    const std::uint64_t run = runtime != nullptr ? runtime->runId() : 0;
    if (s.custom || run == s.boundRun)
        return;
    s.boundRun = run;
    if (runtime == nullptr) {
        s.poster = nullptr;
        return;
    }
    // The dispatcher is shared: once its runtime is gone it refuses the post
    // and the action is dropped, as its requester is gone too.
    s.poster = [dispatcher = runtime->dispatcher()](Action action) { dispatcher->post(std::move(action)); };
}

std::size_t MainThreadQueue::runPending()
{
    QueueState& s = state();
    std::vector<Action> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.pending);
    }
    for (Action& action : batch)
        action();
    return batch.size();
}

/*
 * Tasks wait in one queue guarded by a mutex, and workers sleep on a condition variable until a
 * task or the stop flag appears. Submitting adds at the back and wakes one worker, which takes
 * from the front and runs the task outside the lock.
 */
#include "engine/ThreadPool.h"

#include "engine/Log.h"

#include "lockstep/Assert.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

ThreadPool::ThreadPool(std::size_t threads)
{
    if (threads == 0)
        throw std::invalid_argument("ThreadPool: 0 threads");
    m_workers.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(m_lock);
        // Set under the lock, so a worker that has just tested the wait condition cannot miss the
        // wake-up and sleep on.
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    // A worker leaves only once stopping is asked and the queue is empty.
    CLIENT_ASSERT(m_tasks.empty(), "tasks left in a joined thread pool");
}

ThreadPool& ThreadPool::shared()
{
    static ThreadPool* s_pool = new ThreadPool(8);
    return *s_pool;
}

void ThreadPool::submit(std::function<void()> task)
{
    if (!task)
        throw std::invalid_argument("ThreadPool::submit: empty task");
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void ThreadPool::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // Empty here means stopping. While tasks remain, workers go on taking them even after
            // the stop flag is set.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        try {
            // The lock is released by now, so a task may itself submit others.
            task();
        } catch (const std::exception& e) {
            Log::error(std::string("ThreadPool: task failed: ") + e.what());
        } catch (...) {
            Log::error("ThreadPool: task failed with a non-standard exception");
        }
    }
}

} // namespace Engine

#pragma once
// A fixed set of worker threads running submitted tasks in submission order
// (first come, first served). Tasks must not throw: an exception escaping a
// task is logged on the worker and the worker goes on.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class ThreadPool {
public:
    explicit ThreadPool(std::size_t threads);
    // Runs the tasks already queued, then joins the workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool of 8 workers, made on first use and kept to the
    // end of the process (never joined, so no static destructor waits on a task).
    static ThreadPool& shared();

    void submit(std::function<void()> task);
    [[nodiscard]] std::size_t threadCount() const noexcept { return m_workers.size(); }

private:
    void work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
};

} // namespace Engine

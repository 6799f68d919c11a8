#pragma once
// One background thread that runs jobs in the order they were posted. Used for
// the file and network work that stays off the main thread; results go back
// through MainThreadQueue. The owner's destructor stops the thread: queued jobs
// are dropped and the running one sees `stopping()` and ends early.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ServicesDetail {

class BackgroundWorker {
public:
    using Job = std::function<void()>;

    BackgroundWorker() = default;
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Any thread. Starts the thread on first use. Ignored after stop().
    void post(Job job);

    // Drops queued jobs, asks the running one to end, joins. Idempotent.
    void stop();

    // Drops queued jobs and waits until no job runs; the worker stays usable.
    // `m_cancel` is raised meanwhile, so a running job that polls cancelled() ends early.
    void cancelAll();

    // Worker thread: true once stop() or cancelAll() asked the running job to end.
    [[nodiscard]] bool cancelled() const noexcept { return m_cancel.load(std::memory_order_acquire); }

    // Worker thread: waits `seconds` (nothing for 0 or less); false when cancelled meanwhile.
    [[nodiscard]] bool sleepFor(double seconds);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::thread m_thread;
    bool m_running = false; // a job is executing
    bool m_stopped = false;
    std::atomic<bool> m_cancel{false};
};

} // namespace ServicesDetail

/*
 * Runs posted jobs one at a time on a thread that starts with the first post. One mutex guards the
 * queue and the flags; m_wake rouses the worker and sleeping jobs, while m_idle tells cancelAll
 * that a job has ended. Cancelling is cooperative: a job ends early only if it polls cancelled()
 * or sleeps through sleepFor.
 */
#include "services/detail/BackgroundWorker.h"

#include "services/util/EngineTools.h"

#include <chrono>
#include <exception>
#include <string>

namespace ServicesDetail {

BackgroundWorker::~BackgroundWorker() { stop(); }

void BackgroundWorker::post(Job job)
{
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_jobs.push_back(std::move(job));
    m_wake.notify_all();
}

void BackgroundWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // A stop called from a job cannot join its own thread, so a later call still has to pass
        // here and join it.
        if (m_stopped && !m_thread.joinable())
            return;
        m_stopped = true;
        m_jobs.clear();
        m_cancel.store(true, std::memory_order_release);
        m_wake.notify_all();
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void BackgroundWorker::cancelAll()
{
    std::unique_lock lock(m_mutex);
    m_jobs.clear();
    if (!m_running)
        return;
    m_cancel.store(true, std::memory_order_release);
    m_wake.notify_all();
    // Waits for the running job to return, so a job must not call this itself.
    m_idle.wait(lock, [this] { return !m_running; });
    if (!m_stopped)
        m_cancel.store(false, std::memory_order_release);
}

bool BackgroundWorker::sleepFor(double seconds)
{
    if (seconds <= 0)
        return !cancelled();
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return cancelled(); });
    return !cancelled();
}

void BackgroundWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopped || !m_jobs.empty(); });
            if (m_stopped)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock as the pop, so cancelAll cannot find an empty queue while a
            // job is about to start.
            m_running = true;
        }
        try {
            job();
        } catch (const std::exception& e) {
            EngineTools::LogError(std::string("background job failed: ") + e.what());
        } catch (...) {
            EngineTools::LogError("background job failed");
        }
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_idle.notify_all();
    }
}

} // namespace ServicesDetail

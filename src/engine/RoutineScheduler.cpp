/*
 * Keeps the started routines in one list and resumes those whose wait is over, once after the
 * updates and once after rendering. start and both passes go through resume, which hands a routine
 * that ended to finish; stopping one leads to finish as well. finish only empties the entry, so
 * indices stay valid while passes nest, and compact removes empty entries once no pass runs. Code
 * inside a routine may call back into start or stop at any point, so entries are looked up by
 * index again after such a call.
 */
#include "engine/RoutineScheduler.h"

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

#include "lockstep/Assert.h"

#include <exception>
#include <string>

namespace Engine {

RoutineScheduler::~RoutineScheduler() { destroyAll(); }

std::uint64_t RoutineScheduler::frame() const noexcept { return m_runtime.time().frameCount; }

double RoutineScheduler::time() const noexcept { return m_runtime.time().time; }

RoutineHandle RoutineScheduler::start(Routine routine, Component& host)
{
    // From here the entry owns the coroutine, and finish is what destroys it.
    Routine::CoroutineHandle coroutine = routine.release();
    if (!coroutine)
        return {};
    auto state = std::make_shared<RoutineState>();
    Routine::promise_type& promise = coroutine.promise();
    promise.m_scheduler = this;
    promise.m_host = &host;
    ++host.m_routineCount;
    m_entries.push_back(Entry{coroutine, &host, state, false, false});
    // The new entry is the last one, so its index is known before the first step can append
    // others.
    resume(m_entries.size() - 1);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::resume(std::size_t index)
{
    Routine::CoroutineHandle coroutine = m_entries[index].coroutine;
    m_entries[index].running = true;
    coroutine.resume();
    // The routine may have started others: the vector may have moved.
    Entry& entry = m_entries[index];
    entry.running = false;
    // A stop asked for while the routine ran takes effect here, now that it is suspended and may
    // be destroyed.
    if (coroutine.done() || entry.stopRequested)
        finish(index);
}

void RoutineScheduler::finish(std::size_t index)
{
    Entry& entry = m_entries[index];
    Routine::CoroutineHandle coroutine = entry.coroutine;
    if (!coroutine)
        return;
    Component* host = entry.host;
    std::shared_ptr<RoutineState> state = entry.state;
    // The entry is emptied before any foreign code runs, so a nested stop or pass skips it and the
    // routine cannot be finished twice.
    entry.coroutine = nullptr;
    entry.host = nullptr;
    ++m_dead;
    m_finishedInPass = true;
    CLIENT_ASSERT(host->m_routineCount > 0, "a host's routine count never falls below zero");
    --host->m_routineCount;
    // Set before the frame is destroyed, so handles already read as done inside the routine's
    // destructors.
    state->done = true;

    // The promise lives in the coroutine frame, so the error must be copied out before destroy.
    std::exception_ptr error = coroutine.promise().m_error;
    // Destroying the frame runs the routine's destructors, which may start or
    // stop routines: nothing of `entry` is used after this.
    coroutine.destroy();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::error("Routine on " + host->typeName() + " (" + host->gameObject().name() + ") failed: " + e.what());
        } catch (...) {
            Log::error("Routine on " + host->typeName() + " (" + host->gameObject().name() + ") failed");
        }
    }
}

void RoutineScheduler::stop(const RoutineHandle& handle)
{
    if (handle.done())
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].state != handle.m_state || !m_entries[i].coroutine)
            continue;
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
        // only marked and resume finishes it.
        if (m_entries[i].running)
            m_entries[i].stopRequested = true;
        else
            finish(i);
        return;
    }
}

void RoutineScheduler::stopAll(const Component& host)
{
    if (host.m_routineCount == 0)
        return;
    // The host's count lets the search end early; a running routine still counts, in which case
    // the loop goes on to the end of the list.
    for (std::size_t i = 0; i < m_entries.size() && host.m_routineCount > 0; ++i) {
        if (m_entries[i].host != &host || !m_entries[i].coroutine)
            continue;
        if (m_entries[i].running)
            m_entries[i].stopRequested = true;
        else
            finish(i);
    }
}

std::size_t RoutineScheduler::count() const noexcept
{
    std::size_t n = 0;
    for (const Entry& entry : m_entries)
        if (entry.coroutine)
            ++n;
    return n;
}

bool RoutineScheduler::isDue(const RoutineWait& wait, bool endOfFramePass) const
{
    const std::uint64_t now = frame();
    // End-of-frame waits belong to the second pass alone and the other kinds to the first, so no
    // wait is tested in both.
    if (const auto* w = std::get_if<RoutineWait::EndOfFrame>(&wait.what))
        return endOfFramePass && now >= w->frame;
    if (endOfFramePass)
        return false;
    if (const auto* w = std::get_if<RoutineWait::Frame>(&wait.what))
        return now > w->after;
    if (const auto* w = std::get_if<RoutineWait::Seconds>(&wait.what))
        return now > w->after && time() >= w->until;
    if (const auto* w = std::get_if<RoutineWait::Until>(&wait.what))
        return w->condition();
    if (const auto* w = std::get_if<RoutineWait::Other>(&wait.what))
        return w->state->done;
    if (const auto* w = std::get_if<RoutineWait::Operation>(&wait.what))
        return w->operation->isDone();
    return false;
}

void RoutineScheduler::resumeDue()
{
    ++m_passDepth;
    m_finishedInPass = false;
    // Routines started during this loop have already run their first step, so their waits are left
    // out of it.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_entries[i].coroutine || m_entries[i].running)
            continue;
        bool due = false;
        try {
            due = isDue(m_entries[i].coroutine.promise().m_wait, false);
        } catch (...) {
            // A failing wait condition ends the routine like a failing step.
            m_entries[i].coroutine.promise().m_error = std::current_exception();
            finish(i);
            continue;
        }
        if (due)
            resume(i);
    }
    // A routine waiting for one that ended in this pass resumes in this pass
    // too, so a chain of nested routines does not lose a frame per level.
    while (m_finishedInPass) {
        m_finishedInPass = false;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& entry = m_entries[i];
            if (!entry.coroutine || entry.running)
                continue;
            const auto* other = std::get_if<RoutineWait::Other>(&entry.coroutine.promise().m_wait.what);
            // `entry` is not touched after resume, which may reallocate the vector.
            if (other && other->state->done)
                resume(i);
        }
    }
    --m_passDepth;
    compact();
}

void RoutineScheduler::resumeEndOfFrame()
{
    ++m_passDepth;
    m_inEndOfFramePass = true;
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (m_entries[i].coroutine && !m_entries[i].running && isDue(m_entries[i].coroutine.promise().m_wait, true))
            resume(i);
    }
    m_inEndOfFramePass = false;
    --m_passDepth;
    compact();
}

void RoutineScheduler::compact()
{
    if (m_passDepth > 0 || m_dead == 0)
        return;
    // Only between passes: no index into m_entries is held then.
    std::size_t kept = 0;
    // Moves the live entries forward in place, which keeps the order in which they were started.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].coroutine)
            m_entries[kept++] = std::move(m_entries[i]);
    m_entries.resize(kept);
    m_dead = 0;
}

void RoutineScheduler::destroyAll()
{
    // The size is read again on each turn, so routines started by a destructor during finish are
    // covered too.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].coroutine && !m_entries[i].running)
            finish(i);
}

} // namespace Engine

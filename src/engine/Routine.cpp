/*
 * Turns each co_await of a routine into a wait record on its promise. The await_transform
 * overloads fill m_wait and return an Awaiter whose `ready` flag says whether the routine goes on
 * at once. Otherwise it stays suspended until the RoutineScheduler reads m_wait and finds it due.
 */
#include "engine/Routine.h"

#include "engine/AsyncOperation.h"
#include "engine/RoutineScheduler.h"

#include "lockstep/Assert.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept
{
    // The coroutine held so far is destroyed first, or its frame would leak.
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
        m_handle.destroy();
}

using Awaiter = Routine::promise_type::Awaiter;

Awaiter Routine::promise_type::await_transform(WaitForFrame) noexcept
{
    CLIENT_ASSERT(m_scheduler, "a routine waits only once its scheduler started it");
    m_wait.what = RoutineWait::Frame{m_scheduler->frame()};
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitForSeconds wait) noexcept
{
    CLIENT_ASSERT(m_scheduler, "a routine waits only once its scheduler started it");
    // At game time 2.0 a wait of 0.5 is due from 2.5 on, but not in the current frame, even for 0
    // seconds.
    m_wait.what = RoutineWait::Seconds{m_scheduler->frame(), m_scheduler->time() + static_cast<double>(wait.seconds)};
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) noexcept
{
    CLIENT_ASSERT(m_scheduler, "a routine waits only once its scheduler started it");
    // Waiting from inside the end-of-frame pass means the end of the next frame.
    const std::uint64_t frame = m_scheduler->frame() + (m_scheduler->m_inEndOfFramePass ? 1 : 0);
    m_wait.what = RoutineWait::EndOfFrame{frame};
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitUntil wait)
{
    // An empty condition counts as met, so isDue has a callable to invoke.
    if (!wait.condition || wait.condition())
        return {true};
    m_wait.what = RoutineWait::Until{std::move(wait.condition)};
    return {false};
}

Awaiter Routine::promise_type::await_transform(const RoutineHandle& other)
{
    if (other.done())
        return {true};
    m_wait.what = RoutineWait::Other{other.m_state};
    return {false};
}

Awaiter Routine::promise_type::await_transform(const std::shared_ptr<AsyncOperation>& operation)
{
    if (!operation || operation->isDone())
        return {true};
    m_wait.what = RoutineWait::Operation{operation};
    return {false};
}

Awaiter Routine::promise_type::await_transform(Routine child)
{
    CLIENT_ASSERT(m_scheduler && m_host, "a nested routine starts from a started routine");
    // start runs the child's first step before it returns, so a child that ends there lets the
    // parent go on without suspending.
    RoutineHandle handle = m_scheduler->start(std::move(child), *m_host);
    return await_transform(handle);
}

} // namespace Engine

#include "engine/AsyncOperation.h"

#include <utility>

namespace Engine {

void AsyncOperation::onCompleted(Callback callback)
{
    if (!callback)
        return;
    if (m_done)
        callback(*this);
    else
        m_callbacks.push_back(std::move(callback));
}

void AsyncOperation::complete(bool success)
{
    if (m_done)
        return;
    m_done = true;
    m_succeeded = success;
    m_progress = 1.0f;
    std::vector<Callback> callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (Callback& callback : callbacks)
        callback(*this);
}

} // namespace Engine

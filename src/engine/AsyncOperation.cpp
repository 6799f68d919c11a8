#include "engine/AsyncOperation.h"

#include "engine/Log.h"

#include <exception>
#include <string>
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
    // Completion runs inside the frame: a callback's fault is logged and the
    // callbacks after it still run.
    for (Callback& callback : callbacks) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::error(std::string("async operation: a completion callback failed: ") + e.what());
        } catch (...) {
            Log::error("async operation: a completion callback failed: an exception of unknown type");
        }
    }
}

} // namespace Engine

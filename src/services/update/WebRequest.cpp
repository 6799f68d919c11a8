#include "services/update/WebRequest.h"

float WebRequest::downloadProgress() const noexcept
{
    if (isDone())
        return 1.0f;
    const std::int64_t total = m_total.load(std::memory_order_relaxed);
    if (total <= 0)
        return 0.0f;
    const double fraction =
        static_cast<double>(m_received.load(std::memory_order_relaxed)) / static_cast<double>(total);
    return static_cast<float>(fraction > 1.0 ? 1.0 : fraction);
}

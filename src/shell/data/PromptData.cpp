/*
 * Makes the record on first use with a double-checked lock: later calls read the atomic pointer
 * alone, and the mutex guards only creation, reset and copying the shared pointer, not the
 * record's fields.
 */
#include "shell/data/PromptData.h"

#include <atomic>

namespace {
// Set once the record exists, so the first test outside the lock is safe.
std::atomic<PromptData*> g_made{nullptr};
} // namespace

PromptData* PromptData::Instance()
{
    if (PromptData* made = g_made.load(std::memory_order_acquire))
        return made;
    const std::lock_guard lock(_lock);
    // Tested again under the lock, since another thread may have made the record meanwhile.
    if (!_instance) {
        _instance = std::make_shared<PromptData>();
        g_made.store(_instance.get(), std::memory_order_release);
    }
    return _instance.get();
}

std::shared_ptr<PromptData> PromptData::Shared()
{
    (void)Instance();
    const std::lock_guard lock(_lock);
    return _instance;
}

void PromptData::setData(Engine::Vector3 p, std::string t, std::string u)
{
    point = p;
    text = std::move(t);
    url = std::move(u);
}

void PromptData::ResetForTests()
{
    const std::lock_guard lock(_lock);
    g_made.store(nullptr, std::memory_order_release);
    _instance.reset();
}

#pragma once
// The list of locale-change callbacks: components add themselves when they
// start and remove themselves when destroyed. Invoking calls every callback
// registered when the round began, in registration order, skipping those
// removed meanwhile; a callback may remove itself or others, or add new ones
// (which are first called in the next round). Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class LocaleChangeDelegate {
public:
    using Callback = std::function<void()>;
    using Handle = std::uint64_t; // 0 is never a handle

    Handle add(Callback callback);
    // False when `handle` is not registered.
    bool remove(Handle handle);
    void invoke();
    [[nodiscard]] std::size_t size() const noexcept { return m_callbacks.size(); }
    [[nodiscard]] bool contains(Handle handle) const noexcept;

private:
    // Shared so that a callback removed while it runs stays alive until it returns.
    std::vector<std::pair<Handle, std::shared_ptr<Callback>>> m_callbacks;
    Handle m_next = 1;
};

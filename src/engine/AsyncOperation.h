#pragma once
// A long-running operation (scene load or unload, file or web request) whose
// end other main-thread code waits for: by a completion callback, by polling,
// or by co_await inside a routine. Held through std::shared_ptr.
// Main thread only.

#include <functional>
#include <vector>

namespace Engine {

class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;

    [[nodiscard]] bool isDone() const noexcept { return m_done; }
    [[nodiscard]] bool succeeded() const noexcept { return m_succeeded; }
    [[nodiscard]] float progress() const noexcept { return m_progress; }

    // Runs `callback` when the operation ends; at once when it has ended.
    void onCompleted(Callback callback);

    // --- for the producer ----------------------------------------------------
    void setProgress(float progress) noexcept { m_progress = progress; }
    // Ends the operation (once; later calls do nothing) and runs the callbacks in order.
    void complete(bool success);

private:
    std::vector<Callback> m_callbacks;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_succeeded = false;
};

} // namespace Engine

#pragma once
// The player's render quality level: stored in the settings file under
// "quality", applied to the engine's render settings, and told to the
// registered listeners. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Listeners in registration order; a listener may remove itself or others
// while the list is told.
class QualityChangeListeners {
public:
    using Handle = std::uint64_t; // 0 is never a handle
    using Listener = std::function<void()>;
    Handle add(Listener listener);
    bool remove(Handle handle);
    void invoke();
    [[nodiscard]] std::size_t size() const noexcept { return m_listeners.size(); }

private:
    std::vector<std::pair<Handle, std::shared_ptr<Listener>>> m_listeners;
    Handle m_next = 1;
};

class DisplayQualitySetting {
public:
    using ChangeQuality = QualityChangeListeners::Listener;
    using ChangeQualityList = QualityChangeListeners;

    static inline const std::string KeyQuality = "quality";
    static inline ChangeQualityList changeQualityListener;

    // Stores `quality`, sets the engine's level (expensive changes at once)
    // and tells every listener. A level outside the engine's list is clamped
    // into it, with a log line, before it is stored.
    static void ChangeDisplayQuality(int quality);
    // ChangeDisplayQuality with the stored level; 0 when it is missing, empty
    // or not a number (the latter logged).
    static void InitDisplayQuality();
};

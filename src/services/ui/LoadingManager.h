#pragma once
// The waiting overlay "ServerLinkCanvas": shown while a scene loads or the
// client waits for a server. show activates it and raises the flag Show();
// close clears the flag (the overlay's own hot-fix screen watches it and
// hides itself); with a wait key remembered only a close naming that key
// does so. Main thread, but for the first Instance() which any thread may make.

#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <cstdint>
#include <optional>
#include <string>

class LoadingManager {
public:
    [[nodiscard]] static LoadingManager& Instance();

    // Instantiates "ServerLinkCanvas" from the bundle "ui/start" (once per
    // run); the overlay survives scene loads. Until it arrives, show is ignored.
    void Init();
    // Ignored before the overlay exists or while it is shown. Otherwise
    // remembers `waitCanvas` as the wait key (when none is remembered), sets
    // the tip and the flag, and activates the overlay.
    void show(std::string loadStr, std::optional<std::string> waitCanvas = std::nullopt);
    // No key remembered: clears the flag. A key remembered: only an equal
    // `loadedCanvas` clears the flag and forgets the key.
    void close(std::optional<std::string> loadedCanvas = std::nullopt);
    [[nodiscard]] bool Show() const noexcept { return bShow; }

    std::string loadTipStr;

    [[nodiscard]] Engine::GameObject* canvas() const noexcept { return _Canvas.get(); }
    [[nodiscard]] const std::optional<std::string>& waitKey() const noexcept { return _waitCanvas; }

private:
    LoadingManager() = default;

    bool bShow = false;
    Engine::Handle<Engine::GameObject> _Canvas;
    std::optional<std::string> _waitCanvas;
    std::uint64_t m_initRun = 0; // engine run in which Init ran
};

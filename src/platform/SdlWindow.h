#pragma once
// The application window: an SDL2 window with an OpenGL 3.3 core context,
// current on the thread that opened it (the main thread). Opening fails,
// with one logged line, when there is no display or no such GL; the client
// then runs headless. One window per process.

#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

struct WindowConfig {
    std::string title = "Client";
    int width = 1280;    // pixels
    int height = 720;    // pixels
    int msaaSamples = 0; // samples of the window's own framebuffer; 0: none
    bool hidden = false; // tests draw into render targets without showing a window
    bool vsync = true;   // swap on the display's refresh
    bool resizable = true;
};

class SdlWindow {
public:
    // None when SDL's video, the window or the GL 3.3 core context cannot be had.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const WindowConfig& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Window* handle() const noexcept { return m_window; }
    [[nodiscard]] void* glContext() const noexcept { return m_context; }
    // Size of the GL framebuffer in pixels (may differ from the window size on high-density screens).
    [[nodiscard]] int drawableWidth() const noexcept;
    [[nodiscard]] int drawableHeight() const noexcept;
    // Refresh rate of the window's display in frames a second; 0 when SDL does not know it.
    [[nodiscard]] int refreshRate() const noexcept;
    void swap() noexcept;

private:
    SdlWindow(SDL_Window* window, void* context) noexcept : m_window(window), m_context(context) {}

    SDL_Window* m_window;
    void* m_context;
};

} // namespace Platform

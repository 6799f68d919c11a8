#pragma once
// The application's screen: its size in pixels (the window, or the headless
// default), its density, and whether the user or the code asked to quit.
// The platform's input pump writes the size and the quit request; the main
// loop of the executable reads quitRequested. Main thread only.

namespace Engine {

class Screen {
public:
    [[nodiscard]] int width() const noexcept { return m_width; }
    [[nodiscard]] int height() const noexcept { return m_height; }
    // Width over height; 1 for a degenerate screen.
    [[nodiscard]] float aspect() const noexcept
    {
        return m_width > 0 && m_height > 0 ? static_cast<float>(m_width) / static_cast<float>(m_height) : 1.0f;
    }
    [[nodiscard]] float dpi() const noexcept { return m_dpi; }
    // Sizes below one pixel are raised to one, so that no division by the size fails.
    void setSize(int width, int height) noexcept
    {
        m_width = width > 0 ? width : 1;
        m_height = height > 0 ? height : 1;
    }
    void setDpi(float dpi) noexcept { m_dpi = dpi > 0.0f ? dpi : m_dpi; }

    // --- application quit ----------------------------------------------------
    void requestQuit() noexcept { m_quit = true; }
    [[nodiscard]] bool quitRequested() const noexcept { return m_quit; }

private:
    int m_width = 1280;
    int m_height = 720;
    float m_dpi = 96.0f;
    bool m_quit = false;
};

} // namespace Engine

#pragma once
// Dear ImGui over the window, for the debug panels: each registered panel
// draws its ImGui calls once per frame, after the draw list and before the
// swap; ImGui sees SDL's events first and keeps from the engine the pointer
// and keys it is using. Available only in builds with Dear ImGui
// (CLIENT_WITH_IMGUI); elsewhere attach returns none. F1 shows and hides
// every panel. The panels draw through ui(), the engine's debug widgets
// drawn by ImGui, in a font with the glyphs of the developers' Chinese
// labels (the default font's file). Main thread only.

#include "engine/DebugUi.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class GlRenderer;
class SdlInput;
class SdlWindow;

class DebugPanels {
public:
    // Hooks ImGui into the window's events (through `input`) and frames
    // (through `renderer`); none without ImGui in this build.
    [[nodiscard]] static std::unique_ptr<DebugPanels> attach(SdlWindow& window, SdlInput& input, GlRenderer& renderer);
    [[nodiscard]] static bool available() noexcept;
    ~DebugPanels();
    DebugPanels(const DebugPanels&) = delete;
    DebugPanels& operator=(const DebugPanels&) = delete;

    // A panel's drawing, called inside the ImGui frame; panels draw in the order added.
    int addPanel(std::string name, std::function<void()> draw);
    void removePanel(int id);
    [[nodiscard]] bool visible() const noexcept { return m_visible; }
    void setVisible(bool visible) noexcept { m_visible = visible; }
    // The widgets a panel draws with, inside its drawing.
    [[nodiscard]] Engine::DebugUi& ui() noexcept { return *m_ui; }
    // The panels drawn again over what the renderer drew last (a screenshot
    // of the last frame taken before the swap).
    void redraw() { drawFrame(); }
    // Frames drawn so far (for tests).
    [[nodiscard]] int frames() const noexcept { return m_frames; }

private:
    DebugPanels(SdlInput& input, GlRenderer& renderer, std::unique_ptr<Engine::DebugUi> ui) noexcept
        : m_input(&input), m_renderer(&renderer), m_ui(std::move(ui))
    {}
    void drawFrame();

    struct Panel {
        int id;
        std::string name;
        std::function<void()> draw;
    };
    SdlInput* m_input;
    GlRenderer* m_renderer;
    std::unique_ptr<Engine::DebugUi> m_ui;
    std::vector<Panel> m_panels;
    int m_nextId = 1;
    int m_frames = 0;
    bool m_visible = true;
};

} // namespace Platform

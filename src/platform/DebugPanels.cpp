#include "platform/DebugPanels.h"

#include "platform/GlRenderer.h"
#include "platform/SdlInput.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#if CLIENT_WITH_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

#include <algorithm>

namespace Platform {

bool DebugPanels::available() noexcept { return CLIENT_WITH_IMGUI != 0; }

std::unique_ptr<DebugPanels> DebugPanels::attach(SdlWindow& window, SdlInput& input, GlRenderer& renderer)
{
#if CLIENT_WITH_IMGUI
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini beside the executable
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    std::unique_ptr<DebugPanels> panels(new DebugPanels(input, renderer));
    DebugPanels* self = panels.get();
    input.setEventHook([](const SDL_Event& event) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
        }
    });
    renderer.setOverlayHook([self] { self->drawFrame(); });
    return panels;
#else
    (void)window;
    (void)input;
    (void)renderer;
    return nullptr;
#endif
}

DebugPanels::~DebugPanels()
{
    m_input->setEventHook(nullptr);
    m_renderer->setOverlayHook(nullptr);
#if CLIENT_WITH_IMGUI
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
#endif
}

int DebugPanels::addPanel(std::string name, std::function<void()> draw)
{
    const int id = m_nextId++;
    m_panels.push_back({id, std::move(name), std::move(draw)});
    return id;
}

void DebugPanels::removePanel(int id)
{
    std::erase_if(m_panels, [id](const Panel& p) { return p.id == id; });
}

void DebugPanels::drawFrame()
{
#if CLIENT_WITH_IMGUI
    if (!m_visible)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Copied: a panel may add or remove panels.
    const std::vector<Panel> panels = m_panels;
    for (const Panel& panel : panels)
        if (panel.draw)
            panel.draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++m_frames;
#endif
}

} // namespace Platform

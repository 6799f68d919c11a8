/*
 * Shows debug panels with ImGui on top of the rendered scene. attach() sets up the ImGui context
 * and two hooks: the input hook feeds events to ImGui and toggles visibility with F1, and the
 * renderer's overlay hook calls drawFrame(), which runs the registered panels between the start
 * and the end of an ImGui frame. The destructor removes the hooks before it tears ImGui down.
 * Built without CLIENT_WITH_IMGUI, attach() returns null.
 */
#include "platform/DebugPanels.h"

#include "platform/GlRenderer.h"
#include "platform/SdlInput.h"
#include "platform/SdlTtfFont.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#if CLIENT_WITH_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>

namespace Platform {

namespace {

#if CLIENT_WITH_IMGUI
// The engine's debug widgets as ImGui calls. ImGui keys a widget by its
// label: labels repeated within a window get "##" suffixes from the caller.
class ImGuiDebugUi final : public Engine::DebugUi {
public:
    bool begin(std::string_view title, const Engine::DebugWindowPlace& place) override
    {
        const std::string t(title);
        // FirstUseEver places the window only when ImGui first sees it, so later moves by the user
        // hold. The width limits below apply at every call: a place.width of 300 allows 300 to
        // 600.
        ImGui::SetNextWindowPos(ImVec2(place.x, place.y), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(place.width, 0.0F), ImVec2(place.width * 2.0F, 10000.0F));
        ImGui::SetNextWindowCollapsed(!place.open, ImGuiCond_FirstUseEver);
        // Sized to their lines, which change from frame to frame.
        return ImGui::Begin(t.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    }
    // ImGui needs one End() for each Begin(), even when Begin() returned false for a collapsed
    // window.
    void end() override { ImGui::End(); }
    void text(std::string_view line, const Engine::Color& color) override
    {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
        // Takes the end pointer, so the view needs no terminating zero, and a '%' in the line is
        // not read as a format.
        ImGui::TextUnformatted(line.data(), line.data() + line.size());
        ImGui::PopStyleColor();
    }
    void sameLine() override { ImGui::SameLine(); }
    bool button(std::string_view label) override { return ImGui::Button(std::string(label).c_str()); }
    bool slider(std::string_view label, float& value, float min, float max) override
    {
        return ImGui::SliderFloat(std::string(label).c_str(), &value, min, max);
    }
    bool combo(std::string_view label, int& index, const std::vector<std::string>& items) override
    {
        const std::string l(label);
        // An index outside the list shows an empty preview instead of reading past the items.
        const char* shown = index >= 0 && index < static_cast<int>(items.size()) ? items[index].c_str() : "";
        bool changed = false;
        if (ImGui::BeginCombo(l.c_str(), shown)) {
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                // The pushed index keeps items with equal text apart, as ImGui would otherwise
                // give them the same id.
                ImGui::PushID(i);
                if (ImGui::Selectable(items[i].c_str(), i == index)) {
                    // Compared before index is overwritten; picking the current item again reports
                    // no change.
                    changed = i != index;
                    index = i;
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        return changed;
    }
    bool inputText(std::string_view label, std::string& text) override
    {
        // ImGui edits a fixed buffer. The copy fills at most 127 bytes, so the last one stays zero
        // and ends the string.
        char buffer[128] = {};
        std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
        if (!ImGui::InputText(std::string(label).c_str(), buffer, sizeof buffer))
            return false;
        text = buffer;
        return true;
    }
    bool checkbox(std::string_view label, bool& value) override
    {
        return ImGui::Checkbox(std::string(label).c_str(), &value);
    }
};

// The default font with the common Chinese glyphs (the panels' labels);
// ImGui's own font without it.
void LoadFont()
{
    const std::optional<std::filesystem::path> file = findDefaultFontFile();
    if (!file)
        return;
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->AddFontFromFileTTF(file->string().c_str(), 16.0F, nullptr,
                                      io.Fonts->GetGlyphRangesChineseSimplifiedCommon()))
        io.Fonts->AddFontDefault();
}
#endif

} // namespace

bool DebugPanels::available() noexcept { return CLIENT_WITH_IMGUI != 0; }

std::unique_ptr<DebugPanels> DebugPanels::attach(SdlWindow& window, SdlInput& input, GlRenderer& renderer)
{
#if CLIENT_WITH_IMGUI
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini beside the executable
    // Light: the panels write black, red and blue text, as on their canvases.
    ImGui::StyleColorsLight();
    // Has to come before the first frame, when the font atlas is built and uploaded.
    LoadFont();
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    std::unique_ptr<DebugPanels> panels(new DebugPanels(input, renderer, std::make_unique<ImGuiDebugUi>()));
    // Both hooks keep this raw pointer. It stays valid when the unique_ptr is moved, and the
    // destructor clears the hooks before the object goes.
    DebugPanels* self = panels.get();
    input.setEventHook([self](const SDL_Event& event) {
        // Key repeats are left out, so holding F1 toggles once. This press returns early and does
        // not reach ImGui.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
            self->m_visible = !self->m_visible;
            return true;
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        // Mouse and keyboard events are claimed separately: with the pointer over a panel a click
        // returns true, while a key press does so only if ImGui wants the keyboard. Other events
        // return false.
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

// Calls through m_input and m_renderer, so both must outlive this object.
DebugPanels::~DebugPanels()
{
    m_input->setEventHook(nullptr);
    m_renderer->setOverlayHook(nullptr);
#if CLIENT_WITH_IMGUI
    // The reverse of the order in attach(): the backends keep state in the context, so it goes
    // last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
#endif
}

// Ids count up and are not reused, so a stale id cannot remove a newer panel. removePanel()
// ignores an id it does not find.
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
    // Returns before a frame is begun, so no panel's draw function runs while hidden.
    if (!m_visible)
        return;
    // Both backends come before ImGui::NewFrame(), which uses the display size, time and input
    // they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Copied: a panel may add or remove panels.
    const std::vector<Panel> panels = m_panels;
    // A panel removed during this loop is still drawn once from the copy if its turn is yet to
    // come, and one added appears in the next frame. Whatever a draw function refers to must
    // therefore last until the loop ends.
    for (const Panel& panel : panels)
        if (panel.draw)
            panel.draw();
    // Closes the frame and builds the draw data that the next line hands to OpenGL.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++m_frames;
#endif
}

} // namespace Platform

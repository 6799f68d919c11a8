#include "platform/Frontend.h"

#include "platform/DebugPanels.h"
#include "platform/SdlAudioDevice.h"
#include "platform/SdlInput.h"
#include "platform/SdlTtfFont.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Platform {

DisplayMode takeDisplayFlags(std::vector<std::string>& args)
{
    DisplayMode mode = DisplayMode::Auto;
    std::erase_if(args, [&mode](const std::string& arg) {
        if (arg == "--window")
            mode = DisplayMode::Window;
        else if (arg == "--headless")
            mode = DisplayMode::Headless;
        else
            return false;
        return true;
    });
    return mode;
}

std::unique_ptr<Frontend> Frontend::open(DisplayMode mode, const FrontendConfig& config)
{
    if (mode == DisplayMode::Headless)
        return nullptr;
    // Without a display server SDL may still open a window on another video
    // driver (offscreen, KMS): the automatic choice takes that as no display,
    // unless a driver was chosen on purpose.
    if (mode == DisplayMode::Auto && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        Engine::Log::print("no display: running headless");
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window = SdlWindow::open(config.window);
    if (!window) {
        if (mode == DisplayMode::Auto)
            Engine::Log::print("no display: running headless");
        return nullptr;
    }
    std::unique_ptr<Frontend> frontend(new Frontend());
    frontend->m_renderer = std::make_shared<GlRenderer>(window.get(), config.renderer);
    frontend->m_input = std::make_shared<SdlInput>(window->drawableWidth(), window->drawableHeight());
    if (const auto file = config.fontFile.empty() ? findDefaultFontFile() : std::optional(config.fontFile))
        frontend->m_font = SdlTtfFont::open(*file);
    else
        Engine::Log::error("font: no font file found: texts show placeholders");
    frontend->m_window = std::move(window);
    frontend->m_gizmos = config.gizmos;
    if (config.debugPanels)
        frontend->m_panels = DebugPanels::attach(*frontend->m_window, *frontend->m_input, *frontend->m_renderer);
    // Where no audio device opens (none on the machine, a driver that
    // cannot open) the device logs one line and the runtime stays silent.
    if (config.audio)
        frontend->m_audio = SdlAudioDevice::open();
    return frontend;
}

Frontend::~Frontend()
{
    // ImGui's GL objects, then the renderer's, while the context still exists.
    m_panels.reset();
    m_audio.reset();
    m_renderer.reset();
    m_font.reset();
    m_window.reset();
}

void Frontend::install(Engine::RuntimeConfig& config) const
{
    config.renderer = m_renderer;
    config.input = m_input;
    config.defaultFont = m_font;
    if (m_audio)
        config.audio = m_audio;
}

void Frontend::attach(Engine::Runtime& runtime) const
{
    runtime.screen().setSize(m_window->drawableWidth(), m_window->drawableHeight());
    if (m_gizmos)
        runtime.gizmos().setSink(m_renderer->gizmoSink());
}

int Frontend::frameRate(const Engine::Runtime& runtime) const noexcept
{
    if (runtime.targetFrameRate() > 0)
        return runtime.targetFrameRate();
    const int display = m_window->refreshRate();
    return display > 0 ? display : kDefaultFrameRate;
}

long Frontend::run(Engine::Runtime& runtime, std::optional<long> frames, Engine::FrameLimiter::Sleep sleep) const
{
    Engine::FrameLimiter limiter(runtime.clock(), std::move(sleep));
    long n = 0;
    for (; !runtime.screen().quitRequested() && (!frames || n < *frames); ++n) {
        runtime.frame();
        limiter.wait(frameRate(runtime));
    }
    return n;
}

} // namespace Platform

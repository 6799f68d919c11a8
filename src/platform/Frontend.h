#pragma once
// What the executable needs of the platform in one place: the display flags,
// and the window with its GL renderer, input pump, font, audio device and
// optional debug panels, handed to the engine's runtime. Use:
//
//     const Platform::DisplayMode mode = Platform::takeDisplayFlags(args);
//     std::unique_ptr<Platform::Frontend> frontend = Platform::Frontend::open(mode, {});
//     if (mode == Platform::DisplayMode::Window && !frontend) return 1;  // asked for, not had
//     Engine::RuntimeConfig config;
//     if (frontend) frontend->install(config);        // else: headless defaults
//     {
//         Engine::Runtime runtime(std::move(config));
//         if (frontend) {
//             frontend->attach(runtime);
//             frontend->run(runtime);                     // until the window is closed
//         }
//     }   // the runtime (holding the renderer) goes before the frontend's GL context
//
// Main thread only.

#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"

#include "engine/FrameLimiter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
struct RuntimeConfig;
} // namespace Engine

namespace Platform {

class DebugPanels;
class SdlAudioDevice;
class SdlInput;
class SdlTtfFont;

enum class DisplayMode : std::uint8_t {
    Auto,    // windowed when a window opens, headless otherwise
    Window,  // "--window": windowed, or fail
    Headless // "--headless": never open a window
};

// Takes "--window" and "--headless" out of `args`; the last one given wins; Auto without either.
[[nodiscard]] DisplayMode takeDisplayFlags(std::vector<std::string>& args);

struct FrontendConfig {
    WindowConfig window;
    GlRendererConfig renderer;
    std::filesystem::path fontFile; // empty: findDefaultFontFile()
    bool debugPanels = false;       // attach Dear ImGui where the build has it
    bool gizmos = false;            // draw the runtime's gizmos over the scene (attach sets the sink)
    // Play through SDL2_mixer; where no audio device opens (logged), the
    // runtime keeps its silent default device.
    bool audio = true;
};

class Frontend {
public:
    // None for Headless, and when no window can be opened (logged).
    [[nodiscard]] static std::unique_ptr<Frontend> open(DisplayMode mode, const FrontendConfig& config);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Sets the config's renderer, input source, default font and, when one
    // opened, audio device.
    void install(Engine::RuntimeConfig& config) const;
    // Gives the runtime's screen the window's size, and with `gizmos` its
    // gizmos the renderer's sink.
    void attach(Engine::Runtime& runtime) const;
    // Runs frames until the window is closed, or `frames` frames when given;
    // returns the frames run. Each frame is held to frameRate(runtime) by a
    // frame limiter on the runtime's clock: a swap interval the display does
    // not honour (a virtual X server) never lets the loop spin. `sleep`
    // replaces the thread's sleep (tests on a stepped clock).
    long run(Engine::Runtime& runtime, std::optional<long> frames = std::nullopt,
             Engine::FrameLimiter::Sleep sleep = {}) const;
    // The runtime's target frame rate, or for 0 or less the display's refresh
    // rate, 60 when SDL does not know it.
    [[nodiscard]] int frameRate(const Engine::Runtime& runtime) const noexcept;
    static constexpr int kDefaultFrameRate = 60;

    [[nodiscard]] SdlWindow& window() const noexcept { return *m_window; }
    [[nodiscard]] GlRenderer& renderer() const noexcept { return *m_renderer; }
    [[nodiscard]] SdlInput& input() const noexcept { return *m_input; }
    [[nodiscard]] const std::shared_ptr<SdlTtfFont>& font() const noexcept { return m_font; } // null: none found
    [[nodiscard]] DebugPanels* debugPanels() const noexcept { return m_panels.get(); }
    [[nodiscard]] SdlAudioDevice* audio() const noexcept { return m_audio.get(); } // null: silent

private:
    Frontend() = default;

    std::unique_ptr<SdlWindow> m_window;
    std::shared_ptr<GlRenderer> m_renderer;
    std::shared_ptr<SdlInput> m_input;
    std::shared_ptr<SdlTtfFont> m_font;
    std::unique_ptr<DebugPanels> m_panels;
    std::shared_ptr<SdlAudioDevice> m_audio;
    bool m_gizmos = false;
};

} // namespace Platform

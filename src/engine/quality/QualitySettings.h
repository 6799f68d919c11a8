#pragma once
// The render settings of the runtime, as a model the renderer applies where
// it can: the quality level (index into the level list, lower = richer),
// anti-aliasing, multisampling, render scale and the post-processing
// effects with their overridden values. A renderer reads it each frame and
// may compare revision() to skip unchanged settings. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class QualitySettings {
public:
    enum class AntiAliasing { None, Fxaa, SmaaLow, SmaaMedium, SmaaHigh };

    // Each effect: `present` when the post-processing profile holds it (its
    // values then override the renderer's defaults), `active` when it draws.
    struct Bloom {
        bool present = false;
        bool active = false;
        float intensity = 0.0f;
        float clamp = 65472.0f; // brightest value that blooms
    };
    struct MotionBlur {
        enum class Quality { Low, Medium, High };
        bool present = false;
        bool active = false;
        Quality quality = Quality::Low;
        float intensity = 0.0f;
        float clamp = 0.05f; // longest blur, fraction of the screen
    };
    struct DepthOfField {
        enum class Mode { Off, Gaussian, Bokeh };
        bool present = false;
        bool active = false;
        Mode mode = Mode::Off;
        float focusDistance = 10.0f; // world units
        float focalLength = 50.0f;   // millimetres
        float aperture = 5.6f;       // f-number
        float bladeRotation = 0.0f;  // degrees
    };
    struct PostProcessing {
        bool enabled = false; // the camera renders post-processing at all
        Bloom bloom;
        MotionBlur motionBlur;
        DepthOfField depthOfField;
    };

    // The level list: names by index; index 0 enables the most.
    explicit QualitySettings(std::vector<std::string> levelNames = {"Ultra", "High", "Medium", "Low"});

    [[nodiscard]] int levelCount() const noexcept { return static_cast<int>(m_levelNames.size()); }
    [[nodiscard]] const std::vector<std::string>& levelNames() const noexcept { return m_levelNames; }
    [[nodiscard]] int level() const noexcept { return m_level; }
    // A level outside the list (a stored setting from another build) is
    // clamped into it, with a log line. Level listeners are told in the order
    // they were added. `applyExpensiveChanges` asks the renderer to rebuild
    // what the level changes (targets, multisampling) at once, not lazily.
    void setLevel(int level, bool applyExpensiveChanges = true);
    [[nodiscard]] bool expensiveChangesPending() const noexcept { return m_expensivePending; }
    void clearExpensiveChanges() noexcept { m_expensivePending = false; }

    [[nodiscard]] AntiAliasing antiAliasing() const noexcept { return m_antiAliasing; }
    void setAntiAliasing(AntiAliasing mode) noexcept;
    // 1 (off), 2, 4 or 8; throws std::invalid_argument otherwise.
    [[nodiscard]] int msaaSamples() const noexcept { return m_msaaSamples; }
    void setMsaaSamples(int samples);
    // Scale of the drawn resolution against the window's, above 0 and at most 4;
    // throws std::invalid_argument otherwise.
    [[nodiscard]] float renderScale() const noexcept { return m_renderScale; }
    void setRenderScale(float scale);

    [[nodiscard]] const PostProcessing& postProcessing() const noexcept { return m_post; }
    // Changes through the returned reference count as one change (revision).
    [[nodiscard]] PostProcessing& editPostProcessing() noexcept
    {
        ++m_revision;
        return m_post;
    }

    // Told after every setLevel; ids are never reused.
    std::uint64_t addLevelListener(std::function<void()> listener);
    void removeLevelListener(std::uint64_t id);

    // Grows with every change of any setting.
    [[nodiscard]] std::uint64_t revision() const noexcept { return m_revision; }

private:
    std::vector<std::string> m_levelNames;
    struct Listener {
        std::uint64_t id;
        std::function<void()> call;
    };
    std::vector<Listener> m_listeners;
    std::uint64_t m_nextListener = 1;
    std::uint64_t m_revision = 0;
    PostProcessing m_post;
    AntiAliasing m_antiAliasing = AntiAliasing::None;
    float m_renderScale = 1.0f;
    int m_msaaSamples = 1;
    int m_level = 0;
    bool m_expensivePending = false;
};

} // namespace Engine

#pragma once
// Draws the engine's draw list with OpenGL 3.3 core: every item becomes
// textured, coloured triangles, batched while the texture, shader and its
// values stay the same, drawn in the list's order. Each item's shader picks
// a program built from one source for its feature set (made on first use),
// its blend state (alpha, additive, opaque) and its uniforms; world items test depth and
// opaque ones write it, canvases draw over them. Camera passes with a render
// target draw first, each into its framebuffer (multisampled and resolved
// when the target asks for samples); then the screen's passes, at the render
// scale (an off-screen framebuffer stretched onto the window when not 1);
// then the frame's gizmo lines over the screen, in the main camera's view
// (gizmoSink() gathers them; render() takes them, draw() draws the last
// taken), then the overlay hook (debug panels) and the swap. Textures are uploaded
// on first use and again when their version changes. A text item without
// glyphs draws the placeholder texture in its first line, and an item whose
// material has no shader (or an unknown one) draws the placeholder over its
// quad. Textures are sampled with their own filter, wrap and mip settings. render()
// takes the render scale and MSAA samples of Runtime::quality() whenever
// those settings change; its anti-aliasing mode and post-processing
// effects are not drawn (no-ops). Needs the GL
// context current (the window's); main thread only.

#include "platform/GlGizmoSink.h"

#include "engine/Color32.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
struct RenderTexture;
} // namespace Engine

namespace Platform {

class SdlWindow;

struct GlRendererConfig {
    float renderScale = 1.0f; // screen passes at this fraction of the window's pixels (0.25 .. 2)
    int msaaSamples = 1;      // samples of the screen's passes (1: off), at most the GL's maximum
};

// What the screen's passes were last drawn into.
struct ScreenBuffer {
    int width = 0;
    int height = 0;
    int samples = 1;        // as the GL made them
    bool offscreen = false; // a framebuffer of the renderer's, not the window's
};

class GlRenderer final : public Engine::Renderer {
public:
    // `window` null: draws and reads back, never swaps (tests with a hidden context).
    explicit GlRenderer(SdlWindow* window, GlRendererConfig config = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders failed to build (logged); then nothing is drawn.
    [[nodiscard]] bool valid() const noexcept { return m_program != 0; }

    // Builds the frame's draw list, draws it at the runtime's screen size and swaps.
    void render(Engine::Runtime& runtime) override;
    // Draws `list` with a screen of `width` x `height` pixels (no swap).
    void draw(const Engine::DrawList& list, int width, int height);
    [[nodiscard]] const Engine::DrawList& lastDrawList() const noexcept { return m_last; }

    // Pixels of a render target as last drawn, rows bottom to top; empty when never drawn.
    [[nodiscard]] std::vector<Engine::Color32> readPixels(const Engine::RenderTexture& target) const;
    // Pixels of the window's back buffer, rows bottom to top (call after draw, before the swap).
    [[nodiscard]] std::vector<Engine::Color32> readScreen(int width, int height) const;

    // The sink of the runtime's gizmos: the lines it gathers in a frame are
    // drawn over that frame's scene, without depth test, one pixel wide.
    [[nodiscard]] const std::shared_ptr<GlGizmoSink>& gizmoSink() const noexcept { return m_gizmoSink; }
    // The gizmo lines of the last rendered frame (what draw() draws over the screen).
    [[nodiscard]] std::size_t gizmoLineCount() const noexcept { return m_gizmoLines.size(); }

    // Runs after the draw list, before the swap: the debug panels draw here.
    void setOverlayHook(std::function<void()> hook) { m_overlay = std::move(hook); }
    void setRenderScale(float scale) noexcept;
    [[nodiscard]] float renderScale() const noexcept { return m_config.renderScale; }
    void setMsaaSamples(int samples) noexcept;
    [[nodiscard]] int msaaSamples() const noexcept { return m_config.msaaSamples; }
    [[nodiscard]] const ScreenBuffer& screenBuffer() const noexcept { return m_screen; }

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Sampling {
        Engine::FilterMode filter = Engine::FilterMode::Bilinear;
        Engine::WrapMode wrapU = Engine::WrapMode::Clamp;
        Engine::WrapMode wrapV = Engine::WrapMode::Clamp;
        bool mipMaps = false;
        bool operator==(const Sampling&) const = default;
    };
    struct TextureEntry {
        std::weak_ptr<const Engine::Texture> texture;
        unsigned id = 0;
        std::uint64_t version = 0;
        Sampling sampling;
    };
    struct Program {
        unsigned id = 0;
        int viewProj = -1, texel = -1, mainST = -1, noiseST = -1, baseColor = -1, decalPlace = -1;
        int alphaScale = -1, fade = -1, blur = -1, progress = -1, gradientAngle = -1, decalIntensity = -1;
    };
    // What a batch draws with: a change flushes it.
    struct BatchState {
        const Program* program = nullptr;
        Engine::BlendMode blend = Engine::BlendMode::Alpha;
        unsigned texture = 0;
        unsigned detail = 0;
        float texelX = 0.0f;
        float texelY = 0.0f;
        Engine::ShaderParams params;
        bool operator==(const BatchState&) const = default;
    };
    struct TargetEntry {
        std::weak_ptr<const Engine::RenderTexture> target;
        unsigned framebuffer = 0; // resolved colour, sampled by raw images
        unsigned color = 0;
        unsigned depth = 0;
        unsigned msFramebuffer = 0; // drawn into when samples > 1
        unsigned msColor = 0;
        unsigned msDepth = 0;
        int width = 0;
        int height = 0;
        int samples = 1;
        int depthBits = 0;
    };

    void drawPass(const Engine::CameraPass& pass, int width, int height);
    void drawGizmoLines();
    void addItem(const Engine::DrawItem& item, const Engine::ShaderParams& params);
    void addQuad(const Engine::Matrix4x4& model, const Engine::Rect& quad, const Engine::Rect& uv,
                 const Engine::Color& color, unsigned texture);
    void use(const BatchState& state);
    void flush();
    // The program of a feature set, built on first use; null when it does not build (logged once).
    const Program* program(std::uint32_t features);
    unsigned textureId(const std::shared_ptr<const Engine::Texture>& texture);
    // The target's framebuffer, made (cleared to transparent) or remade for its size; null when GL cannot.
    TargetEntry* target(const std::shared_ptr<const Engine::RenderTexture>& target);
    void releaseTarget(TargetEntry& entry);
    void purge();
    // Takes the runtime's render scale and MSAA samples when its settings changed since the last frame.
    void applyQuality(Engine::Runtime& runtime);
    // The off-screen framebuffer of the screen's passes, (re)made for its size and samples.
    void prepareScreen(int width, int height, int samples);

    SdlWindow* m_window;
    GlRendererConfig m_config;
    Engine::DrawList m_last;
    std::function<void()> m_overlay;
    std::shared_ptr<GlGizmoSink> m_gizmoSink = std::make_shared<GlGizmoSink>();
    // The last rendered frame's gizmo lines and the main camera they are seen through.
    std::vector<GlGizmoSink::Line> m_gizmoLines;
    Engine::Matrix4x4 m_gizmoViewProj;
    Engine::Rect m_gizmoRect;
    std::map<const Engine::Texture*, TextureEntry> m_textures;
    std::map<const Engine::RenderTexture*, TargetEntry> m_targets;
    // What was logged once already. TODO(perf): grow only with faulty content.
    std::set<const Engine::Material*> m_loggedMaterials;
    std::set<std::string> m_loggedTexts;
    std::vector<Vertex> m_batch;
    BatchState m_batchState;
    BatchState m_itemState;           // the item being added, before its texture
    Engine::SceneLighting m_lighting; // of the list being drawn, for lit meshes
    Engine::Matrix4x4 m_viewProj;
    std::map<std::uint32_t, Program> m_programs;
    unsigned m_program = 0; // the program of no features
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    // The screen at the render scale or multisampled, when either is not 1.
    TargetEntry m_scaled;
    ScreenBuffer m_screen;
    std::uint64_t m_qualityRevision = 0; // of the settings last taken; 0: the config's hold
};

} // namespace Platform

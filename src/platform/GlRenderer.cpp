/*
 * Turns an engine frame into OpenGL calls: render applies the quality settings, builds the draw
 * list, draws it and swaps the window. draw runs the passes into render targets first, then the
 * screen's, directly or through an offscreen framebuffer copied to the window. In a pass, addItem
 * appends world-space vertices to m_batch while their BatchState stays equal; a new state, a new
 * depth mode or the pass's end makes flush draw them. GL textures and targets are cached by the
 * address of their engine object, and purge drops those whose object is gone. The GL context must
 * be current throughout, destruction included.
 */
#include "platform/GlRenderer.h"

#include "platform/SdlWindow.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

// Must stand before the GL headers: glext.h declares functions such as glCreateShader as directly
// callable only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace Platform {

namespace {

// The three locations must match the attribute pointers set in the constructor. There is no model
// matrix: addItem and addQuad move the vertices to world space on the CPU, which lets items with
// different transforms share one draw call.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// One source for every shader: each feature of Engine::Shader is a define,
// and each feature set its own program.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uDetail;
uniform vec2 uTexel;
uniform vec4 uMainST;
uniform vec4 uNoiseST;
uniform vec4 uBaseColor;
uniform vec4 uDecalPlace; // position x, y, scale, rotation (radians)
uniform float uAlphaScale;
uniform float uFade;
uniform float uBlur;
uniform float uProgress;
uniform float uGradientAngle; // radians
uniform float uDecalIntensity;
out vec4 fragColor;
void main()
{
    vec2 uv = vUv;
#ifdef TILING
    uv = uv * uMainST.xy + uMainST.zw;
#endif
#ifdef BLUR
    vec4 c = vec4(0.0);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            c += texture(uTexture, uv + vec2(float(i), float(j)) * uTexel * uBlur);
    c /= 9.0;
#else
    vec4 c = texture(uTexture, uv);
#endif
    c *= vColor;
#ifdef BASE_COLOR
    c *= uBaseColor;
#endif
#ifdef ALPHA_SCALE
    c.a *= uAlphaScale;
#endif
#ifdef PROGRESS
    if (vUv.x > uProgress)
        discard;
#endif
#ifdef GRADIENT
    vec2 along = vec2(cos(uGradientAngle), sin(uGradientAngle));
    c.a *= clamp(0.5 - dot(vUv - vec2(0.5), along), 0.0, 1.0);
#endif
#ifdef FADE
#ifdef NOISE
    if (texture(uDetail, vUv * uNoiseST.xy + uNoiseST.zw).r > uFade)
        discard;
#else
    c.a *= uFade;
#endif
#endif
#ifdef DECAL
    float s = sin(-uDecalPlace.w);
    float k = cos(-uDecalPlace.w);
    vec2 p = vUv - vec2(0.5) - uDecalPlace.xy;
    vec2 d = vec2(k * p.x - s * p.y, s * p.x + k * p.y) / max(uDecalPlace.z, 1e-4) + vec2(0.5);
    if (d.x >= 0.0 && d.x <= 1.0 && d.y >= 0.0 && d.y <= 1.0) {
        vec4 decal = texture(uDetail, d);
        float w = clamp(decal.a * uDecalIntensity, 0.0, 1.0);
        c.rgb = mix(c.rgb, decal.rgb, w);
        c.a = max(c.a, w);
    }
#endif
#ifdef GREY
    c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
    fragColor = c;
}
)";

// Returns 0 when the shader does not compile, after logging GL's message (cut to the buffer's 1023
// characters); otherwise the caller owns the shader. GL joins the two strings in order, so
// `header` must come first: the version directive has to precede all other code.
GLuint compile(GLenum kind, const std::string& header, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    const char* parts[2] = {header.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Engine::Log::error(std::string("renderer: shader does not compile: ") + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The defines of a feature set, after the version line.
std::string programHeader(std::uint32_t features)
{
    using F = Engine::Shader;
    // A set of kTiling and kFade gives the version line, then "#define TILING" and "#define FADE".
    // In the fragment shader NOISE has an effect only together with FADE. kLit has no entry here
    // because addItem shades lit faces on the CPU and passes the result as the vertex color.
    static const std::pair<std::uint32_t, const char*> names[] = {
        {F::kTiling, "TILING"}, {F::kBaseColor, "BASE_COLOR"}, {F::kAlphaScale, "ALPHA_SCALE"},
        {F::kFade, "FADE"},     {F::kNoise, "NOISE"},          {F::kGrey, "GREY"},
        {F::kBlur, "BLUR"},     {F::kProgress, "PROGRESS"},    {F::kGradient, "GRADIENT"},
        {F::kDecal, "DECAL"}};
    std::string header = "#version 330 core\n";
    for (const auto& [bit, name] : names)
        if (features & bit)
            header += std::string("#define ") + name + "\n";
    return header;
}

// Shader parameters give angles in degrees, the uniforms take radians: 90 becomes about 1.5708.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Pixels of the screen to clip space, y up: what overlay canvases draw in.
Engine::Matrix4x4 screenOrtho(float width, float height)
{
    // Stored column by column, so the last four numbers are the translation. With a width of 800,
    // x = 0 maps to -1, x = 400 to 0 and x = 800 to 1; y works the same way with the height.
    Engine::Matrix4x4 m;
    m.m = {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    return m;
}

} // namespace

// Needs a current GL context. `window` may be null: render then takes the size from the runtime's
// screen and does not swap. If the basic program cannot be built the constructor stops early, and
// draw returns at once because m_program was not set.
GlRenderer::GlRenderer(SdlWindow* window, GlRendererConfig config) : m_window(window), m_config(config)
{
    // Goes through the setters so that values from the config are clamped like later ones.
    setRenderScale(config.renderScale);
    setMsaaSamples(config.msaaSamples);
    const Program* basic = program(0);
    if (!basic)
        return;
    m_program = basic->id;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    // The buffer has to be bound before the attribute pointers are set, as each pointer records
    // the buffer bound at that moment. flush later gives the same buffer new storage, which leaves
    // these pointers valid.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

// Deletes the GL objects by name, so the context they were made in must still be current here.
GlRenderer::~GlRenderer()
{
    for (auto& [key, entry] : m_textures)
        glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : m_targets)
        releaseTarget(entry);
    releaseTarget(m_scaled);
    if (m_vbo)
        glDeleteBuffers(1, &m_vbo);
    if (m_vao)
        glDeleteVertexArrays(1, &m_vao);
    for (auto& [features, entry] : m_programs)
        if (entry.id)
            glDeleteProgram(entry.id);
}

// Finds or builds the program of a feature set; null when it could not be built. BatchState keeps
// the returned pointer while later calls add programs, so m_programs must be a container whose
// elements do not move when it grows.
const GlRenderer::Program* GlRenderer::program(std::uint32_t features)
{
    if (const auto it = m_programs.find(features); it != m_programs.end())
        return it->second.id ? &it->second : nullptr;
    Program& made = m_programs[features]; // a failed build stays 0 and is not tried again
    const std::string header = programHeader(features);
    const GLuint vs = compile(GL_VERTEX_SHADER, header, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header, kFragmentShader);
    if (vs && fs) {
        const GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok) {
            made.id = id;
        } else {
            Engine::Log::error("renderer: shaders do not link");
            glDeleteProgram(id);
        }
    }
    // The shaders are no longer needed once linking is done: GL keeps an attached shader until its
    // program is deleted, so deleting them here leaks nothing and does not harm the program.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (!made.id)
        return nullptr;
    // A uniform that this feature set leaves out gets location -1, and GL ignores writes to -1.
    // That is why flush can set the whole list of uniforms without asking which features the
    // program has.
    const auto at = [&](const char* name) { return glGetUniformLocation(made.id, name); };
    made.viewProj = at("uViewProj");
    made.texel = at("uTexel");
    made.mainST = at("uMainST");
    made.noiseST = at("uNoiseST");
    made.baseColor = at("uBaseColor");
    made.decalPlace = at("uDecalPlace");
    made.alphaScale = at("uAlphaScale");
    made.fade = at("uFade");
    made.blur = at("uBlur");
    made.progress = at("uProgress");
    made.gradientAngle = at("uGradientAngle");
    made.decalIntensity = at("uDecalIntensity");
    // Uniform values belong to the program in use, so it has to be made current first. The two
    // texture units are fixed for the program's life: 0 for the item's texture, 1 for the noise or
    // decal texture that flush binds.
    glUseProgram(made.id);
    glUniform1i(at("uTexture"), 0);
    glUniform1i(at("uDetail"), 1);
    // Goes back to the basic program. While that one is itself being built m_program is not set
    // yet, and the new program stays in use.
    glUseProgram(m_program ? m_program : made.id);
    return &made;
}

// The lower bound also keeps the scale away from zero, which drawPass divides by when it lays out
// overlay canvases.
void GlRenderer::setRenderScale(float scale) noexcept { m_config.renderScale = std::clamp(scale, 0.25f, 2.0f); }

// One sample means no multisampling; draw goes offscreen for anti-aliasing only above 1.
void GlRenderer::setMsaaSamples(int samples) noexcept { m_config.msaaSamples = std::clamp(samples, 1, 16); }

void GlRenderer::applyQuality(Engine::Runtime& runtime)
{
    Engine::QualitySettings& quality = runtime.quality();
    // The screen's framebuffer is remade in this frame's draw: expensive changes never wait.
    quality.clearExpensiveChanges();
    // m_config is overwritten only when the settings have a new revision, so a scale or sample
    // count set directly on the renderer holds until the quality settings next change.
    if (quality.revision() == m_qualityRevision)
        return;
    m_qualityRevision = quality.revision();
    setRenderScale(quality.renderScale());
    setMsaaSamples(quality.msaaSamples());
    // The anti-aliasing mode and the post-processing effects have no pass here: they draw nothing.
}

// Makes m_scaled fit the given size and sample count, and keeps it as it is when it already does.
// It has a color texture with its own framebuffer, and for more than one sample a second,
// multisampled framebuffer to draw in, which draw then resolves into the first. Leaves framebuffer
// and texture bindings changed: the caller binds what it draws to.
void GlRenderer::prepareScreen(int width, int height, int samples)
{
    if (m_program) {
        GLint most = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Clamped before the comparison below. With a limit of 8, a request for 16 is stored as 8;
        // comparing the unclamped 16 would find a difference and remake the framebuffer each
        // frame.
        samples = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
    }
    // m_screen needs no update here: draw releases m_scaled whenever it sets m_screen for the
    // plain window, so a match means that m_screen still describes this framebuffer.
    if (m_scaled.framebuffer && m_scaled.width == width && m_scaled.height == height && m_scaled.samples == samples)
        return;
    releaseTarget(m_scaled);
    m_scaled.width = width;
    m_scaled.height = height;
    m_scaled.samples = samples;
    glGenTextures(1, &m_scaled.color);
    glBindTexture(GL_TEXTURE_2D, m_scaled.color);
    // Null data reserves storage without filling it; draw clears the framebuffer it renders to
    // before the passes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &m_scaled.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_scaled.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_scaled.color, 0);
    GLint made = 1; // samples as the GL made them
    if (samples > 1) {
        glGenFramebuffers(1, &m_scaled.msFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_scaled.msFramebuffer);
        glGenRenderbuffers(1, &m_scaled.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_scaled.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        // GL may allocate more samples than requested, for instance 4 for 3, so the real number is
        // read back for m_screen while m_scaled keeps the requested one for comparison.
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_scaled.msColor);
        glGenRenderbuffers(1, &m_scaled.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_scaled.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_scaled.msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Logged once per change of the settings: the entry keeps the samples asked for.
            Engine::Log::error("renderer: the screen cannot be multisampled with " + std::to_string(samples) +
                               " samples: drawn without");
            glDeleteFramebuffers(1, &m_scaled.msFramebuffer);
            glDeleteRenderbuffers(1, &m_scaled.msColor);
            glDeleteRenderbuffers(1, &m_scaled.msDepth);
            m_scaled.msFramebuffer = m_scaled.msColor = m_scaled.msDepth = 0;
            made = 1;
        }
    }
    // Reached with one sample, or after the multisampled framebuffer was given up. The passes then
    // draw straight into the color texture's framebuffer, which therefore needs the depth buffer
    // itself.
    if (!m_scaled.msFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_scaled.framebuffer);
        glGenRenderbuffers(1, &m_scaled.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_scaled.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_scaled.depth);
    }
    m_screen = {width, height, std::max(1, static_cast<int>(made)), true};
}

// Draws and shows one frame. The quality settings come first because draw reads the scale and
// sample count from m_config. The overlay runs after draw has left the window's framebuffer bound
// and before the swap, so that it lands on top of this frame; it runs even if draw returned early.
void GlRenderer::render(Engine::Runtime& runtime)
{
    applyQuality(runtime);
    Engine::buildDrawList(runtime, m_last);
    // The gizmos seen through the main camera drawn on the screen; none without one.
    m_gizmoLines = m_gizmoSink->take();
    const Engine::Camera* main = runtime.rendering().mainCamera();
    if (main && !main->targetTexture()) {
        m_gizmoViewProj = main->projectionMatrix() * main->worldToCameraMatrix();
        m_gizmoRect = main->pixelRect();
    } else {
        // The lines were already taken from the sink, so dropping them here keeps them from piling
        // up and appearing later, once a main camera exists.
        m_gizmoLines.clear();
    }
    const int width = m_window ? m_window->drawableWidth() : runtime.screen().width();
    const int height = m_window ? m_window->drawableHeight() : runtime.screen().height();
    draw(m_last, width, height);
    if (m_overlay)
        m_overlay();
    if (m_window)
        m_window->swap();
}

// Draws `list` into a window of the given size in pixels, without swapping. It can draw the same
// list again: m_gizmoLines stays as render left it, so the lines appear again too.
void GlRenderer::draw(const Engine::DrawList& list, int width, int height)
{
    if (!m_program || width <= 0 || height <= 0)
        return;
    // Comes before any item is looked up: a new texture may have the address of a dead one, and no
    // pending batch refers to the GL names deleted here, because drawPass ends with a flush.
    purge();
    m_lighting = list.lighting;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_batchState = {};
    glUseProgram(m_program);
    glBindVertexArray(m_vao);
    // textureId binds to whichever unit is active while it uploads, so unit 0 has to be active
    // through the whole draw; flush returns to it after using unit 1.
    glActiveTexture(GL_TEXTURE0);

    // Render targets first, so that the screen's raw images show this frame's picture.
    for (const Engine::CameraPass& pass : list.passes)
        if (pass.camera && pass.camera->targetTexture())
            drawPass(pass, 0, 0);

    // The scaled size is what the screen passes draw at: 1280 x 720 at 0.5 becomes 640 x 360. With
    // a scale of 1 and 4 samples it stays 1280 x 720, but still goes offscreen to be resolved.
    const bool scaled = m_config.renderScale != 1.0f;
    // A tiny window could round down to nothing: 3 pixels at 0.25 give 0.75, cut to 0. A
    // framebuffer needs at least one pixel each way.
    const int sw = std::max(1, static_cast<int>(static_cast<float>(width) * m_config.renderScale));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(height) * m_config.renderScale));
    const bool offscreen = scaled || m_config.msaaSamples > 1;
    if (offscreen) {
        prepareScreen(sw, sh, m_config.msaaSamples);
        glBindFramebuffer(GL_FRAMEBUFFER, m_scaled.msFramebuffer ? m_scaled.msFramebuffer : m_scaled.framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Frees the offscreen buffers once neither scaling nor multisampling needs them.
        if (m_scaled.framebuffer)
            releaseTarget(m_scaled);
        m_screen = {width, height, 1, false};
    }
    glViewport(0, 0, sw, sh);
    // glClear obeys the scissor, so it has to be off for the whole framebuffer to be cleared. A
    // camera that clears nothing then starts from black and not from the previous frame.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Engine::CameraPass& pass : list.passes)
        if (!(pass.camera && pass.camera->targetTexture()))
            drawPass(pass, sw, sh);
    if (offscreen) {
        if (m_scaled.msFramebuffer) {
            // Resolve the samples first: a multisampled blit cannot also stretch.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scaled.msFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_scaled.framebuffer);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scaled.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copies the finished picture to the window, with linear filtering only when the sizes can
        // differ. The scissor is off at this point, as drawPass leaves it; otherwise it would cut
        // the copy.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
        // The gizmo lines, and the overlay that render calls after draw, go to the window's own
        // framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    drawGizmoLines();
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Draws the gathered lines with the basic program, at the window's resolution whatever the render
// scale. Relies on draw having bound framebuffer 0 and having checked m_program: that is set only
// when program(0) succeeded, so `basic` is not null.
void GlRenderer::drawGizmoLines()
{
    if (m_gizmoLines.empty())
        return;
    // On the window's pixels, over everything the passes drew.
    const Engine::Rect& r = m_gizmoRect;
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), std::max(1, static_cast<GLsizei>(r.width)),
               std::max(1, static_cast<GLsizei>(r.height)));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<Vertex> vertices;
    vertices.reserve(m_gizmoLines.size() * 2);
    for (const GlGizmoSink::Line& l : m_gizmoLines) {
        const Engine::Color& c = l.color;
        // The basic program multiplies texture and vertex color, so sampling the middle of the
        // white texture leaves the line's own color.
        vertices.push_back({l.from.x, l.from.y, l.from.z, 0.5f, 0.5f, c.r, c.g, c.b, c.a});
        vertices.push_back({l.to.x, l.to.y, l.to.z, 0.5f, 0.5f, c.r, c.g, c.b, c.a});
    }
    glUseProgram(m_program);
    const Program* basic = program(0);
    glUniformMatrix4fv(basic->viewProj, 1, GL_FALSE, m_gizmoViewProj.m.data());
    // Unit 0 must be active before textureId is called, as it may bind and upload the white
    // texture there.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureId(Engine::Texture::White()));
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
}

// Draws one pass into its camera's render target or, without a target, into the framebuffer draw
// has bound. Width and height are the scaled screen size; draw passes 0 for target passes, where
// the camera's own rectangle and matrices are used. A target that cannot be made skips the pass.
void GlRenderer::drawPass(const Engine::CameraPass& pass, int width, int height)
{
    const Engine::Camera* camera = pass.camera;
    TargetEntry* into = nullptr;
    // Overlay canvases are laid out in the screen's pixels, drawn at the render scale.
    Engine::Matrix4x4 viewProj = screenOrtho(static_cast<float>(width) / m_config.renderScale,
                                             static_cast<float>(height) / m_config.renderScale);
    if (camera) {
        viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
        Engine::Rect r = camera->pixelRect();
        if (camera->targetTexture()) {
            into = target(camera->targetTexture());
            if (!into)
                return;
            glBindFramebuffer(GL_FRAMEBUFFER, into->msFramebuffer ? into->msFramebuffer : into->framebuffer);
        } else {
            // pixelRect is in the screen's pixels; the framebuffer is at the render scale.
            const float s = m_config.renderScale;
            r = {r.x * s, r.y * s, r.width * s, r.height * s};
        }
        const GLint x = static_cast<GLint>(r.x);
        const GLint y = static_cast<GLint>(r.y);
        // A rectangle that shrinks below one pixel is drawn one pixel wide or high.
        const GLsizei w = std::max(1, static_cast<GLsizei>(r.width));
        const GLsizei h = std::max(1, static_cast<GLsizei>(r.height));
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor. Without it a camera covering half
        // the screen would also wipe the half that another camera has drawn.
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        const Engine::Color bg = camera->backgroundColor();
        switch (camera->clearFlags()) {
        case Engine::CameraClear::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Engine::CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Engine::CameraClear::Nothing:
            break;
        }
        // Needed only for the clear. Left on, it would also cut later passes and the copies
        // between framebuffers.
        glDisable(GL_SCISSOR_TEST);
    } else {
        glViewport(0, 0, width, height);
    }
    // Set before the first flush of the pass, which sends it to the shader. No vertices of another
    // pass are pending, since the batch was flushed when that pass ended.
    m_viewProj = viewProj;
    // World items test depth, and opaque ones (queue up to 2500) write it, so
    // that meshes hide what stands behind them; canvases draw over the world.
    enum class Depth { None, Test, TestWrite };
    // Matches the GL state at this point: draw, and the end of this method, leave the depth test
    // disabled.
    Depth depth = Depth::None;
    for (const Engine::DrawItem& item : pass.items) {
        // A world item with queue 2500 tests and writes depth, one with 2501 only tests it, and a
        // canvas item does neither.
        const Depth wanted = !item.world ? Depth::None : item.renderQueue <= 2500 ? Depth::TestWrite : Depth::Test;
        if (wanted != depth) {
            // The pending vertices belong to the old depth mode, so they are drawn before the GL
            // state changes. BatchState does not hold the depth mode, so use would not notice this
            // change.
            flush();
            depth = wanted;
            if (depth == Depth::None) {
                glDisable(GL_DEPTH_TEST);
            } else {
                glEnable(GL_DEPTH_TEST);
                // Less-or-equal lets an item at exactly the depth of an earlier one draw over it,
                // so that coplanar items keep the list's order.
                glDepthFunc(GL_LEQUAL);
            }
            glDepthMask(depth == Depth::TestWrite ? GL_TRUE : GL_FALSE);
        }
        addItem(item, pass.paramsOf(item));
    }
    flush();
    glDisable(GL_DEPTH_TEST);
    // glClear leaves depth untouched while depth writes are off, so the mask is restored for the
    // next pass's clear.
    glDepthMask(GL_TRUE);
    if (into && into->msFramebuffer) {
        // Resolves the samples into the color texture, which is what items showing this target
        // sample from and what readPixels reads.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, into->msFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into->framebuffer);
        glBlitFramebuffer(0, 0, into->width, into->height, 0, 0, into->width, into->height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // Screen passes rely on the framebuffer draw binds for them, so passes with a target must all
    // run before that binding, as draw orders them.
    if (into)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Turns one item into vertices. It first prepares m_itemState with the program, blend mode and
// parameters, then the quads or triangles add their texture to a copy of it and join the batch
// through use. Nothing is drawn here unless the state changes.
void GlRenderer::addItem(const Engine::DrawItem& item, const Engine::ShaderParams& params)
{
    BatchState state;
    state.program = program(0);
    if (item.material && !item.shader) {
        // A material whose shader was never found: the stand-in shows where.
        if (m_loggedMaterials.insert(item.material.get()).second)
            Engine::Log::error(
                "renderer: material \"" + item.material->name() + "\" of \"" + item.objectName + "\" has no shader" +
                (item.material->shaderName().empty() ? std::string() : " \"" + item.material->shaderName() + "\"") +
                ": drawn as a placeholder");
        m_itemState = state;
        addQuad(item.model, item.quad, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                textureId(Engine::Texture::Placeholder()));
        return;
    }
    if (item.shader) {
        // If the feature set's program cannot be built, the item is still drawn with the basic
        // program, keeping its own blend mode.
        if (const Program* own = program(item.shader->features()))
            state.program = own;
        state.blend = item.shader->blend();
        state.params = params;
        // Noise and decal share the second texture unit. For other shaders `detail` keeps its
        // default, so that items differing only in an unused detail texture can still share a
        // batch.
        if (item.shader->features() & (Engine::Shader::kNoise | Engine::Shader::kDecal))
            state.detail = textureId(item.detailTexture ? item.detailTexture : Engine::Texture::White());
        if (item.shader->has(Engine::Shader::kBlur) && item.texture) {
            // The size of one texel in texture coordinates: 1/256 for a texture 256 wide. The blur
            // multiplies it by its offset to space its nine samples.
            state.texelX = 1.0f / static_cast<float>(item.texture->width());
            state.texelY = 1.0f / static_cast<float>(item.texture->height());
        }
    }
    // Set before any addQuad call below, since addQuad copies it.
    m_itemState = state;
    switch (item.kind) {
    case Engine::DrawItem::Kind::Quad: {
        unsigned texture = 0;
        if (item.renderTexture) {
            // A target no camera has drawn yet shows transparent, as made.
            const TargetEntry* entry = target(item.renderTexture);
            texture = entry ? entry->color : textureId(Engine::Texture::Placeholder());
        } else {
            texture = textureId(item.texture ? item.texture : Engine::Texture::Placeholder());
        }
        addQuad(item.model, item.quad, item.uv, item.color, texture);
        break;
    }
    case Engine::DrawItem::Kind::Text:
        if (item.glyphs.empty()) {
            // No font: a visible stand-in over the first line.
            if (m_loggedTexts.insert(item.objectName).second)
                Engine::Log::error("renderer: text \"" + item.objectName + "\" has no font: drawn as a placeholder");
            // Height is the font size and width half of it per unit of text length, held to the
            // item's rectangle. Size 20 and length 6 give 60 x 20; in a rectangle at y = 0 of
            // height 50 it starts at y = 30, at the top because y points up.
            const float height = static_cast<float>(std::max(item.fontSize, 1));
            const float width = std::min(item.quad.width, height * 0.5f * static_cast<float>(item.text.size()));
            Engine::Color color = item.color;
            color.a *= 0.5f;
            addQuad(item.model, {item.quad.x, item.quad.y + item.quad.height - height, width, height},
                    {0.0f, 0.0f, 1.0f, 1.0f}, color, textureId(Engine::Texture::Placeholder()));
            break;
        }
        // Glyphs whose textures have the same id fall into one batch; a change of texture between
        // glyphs starts a new one.
        for (const Engine::GlyphQuad& glyph : item.glyphs)
            addQuad(item.model, glyph.rect, glyph.uv, glyph.color,
                    textureId(glyph.texture ? glyph.texture : Engine::Texture::Placeholder()));
        break;
    case Engine::DrawItem::Kind::Mesh: {
        if (!item.mesh)
            break;
        BatchState meshState = m_itemState;
        meshState.texture = textureId(item.texture ? item.texture : Engine::Texture::Placeholder());
        // Before any vertex is added, so that what is pending is drawn with its old state.
        // Consecutive meshes with equal state still end up in one draw call.
        use(meshState);
        const Engine::Mesh& mesh = *item.mesh;
        const bool lit = item.shader && item.shader->has(Engine::Shader::kLit);
        // Drops an incomplete triangle at the end: 8 indices give 6, two triangles.
        const std::size_t whole = mesh.indices.size() - mesh.indices.size() % 3;
        for (std::size_t first = 0; first < whole; first += 3) {
            const std::uint32_t* corner = &mesh.indices[first];
            // A triangle that refers to a vertex the mesh does not have is left out, and the rest
            // of the mesh is still drawn.
            if (corner[0] >= mesh.vertices.size() || corner[1] >= mesh.vertices.size() ||
                corner[2] >= mesh.vertices.size())
                continue;
            Engine::Vector3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = item.model.multiplyPoint(mesh.vertices[corner[k]]);
            Engine::Color color = item.color;
            if (lit) {
                // The face's normal in world space, from its winding.
                const Engine::Vector3 a = p[1] - p[0];
                const Engine::Vector3 b = p[2] - p[0];
                // Cross product of two edges. With a = (1, 0, 0) and b = (0, 1, 0) it is (0, 0,
                // 1), so a face's normal points to the side from which its corners run
                // counterclockwise.
                const Engine::Vector3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
                const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                // A triangle without area has no normal: dividing by its zero length is avoided
                // and it keeps the item's color. Other faces get one shade for all three corners,
                // so lighting is flat.
                if (length > 0.0f)
                    color = m_lighting.shade(item.color, n / length);
            }
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t index = corner[k];
                // `uvs` is a flat list of pairs: vertex 3 uses elements 6 and 7 and so needs at
                // least 8 of them. A vertex without a pair gets (0, 0).
                const bool hasUv = mesh.uvs.size() >= 2 * (static_cast<std::size_t>(index) + 1);
                const float u = hasUv ? mesh.uvs[2 * index] : 0.0f;
                const float v = hasUv ? mesh.uvs[2 * index + 1] : 0.0f;
                m_batch.push_back({p[k].x, p[k].y, p[k].z, u, v, color.r, color.g, color.b, color.a});
            }
        }
        break;
    }
    }
}

// Must be called before vertices are added to m_batch. The flush comes before the assignment
// because it draws with m_batchState, which still describes the pending vertices.
void GlRenderer::use(const BatchState& state)
{
    if (state == m_batchState)
        return;
    flush();
    m_batchState = state;
}

// Appends a rectangle as two triangles, placed by `model` and carrying the state prepared in
// m_itemState with the given texture.
void GlRenderer::addQuad(const Engine::Matrix4x4& model, const Engine::Rect& quad, const Engine::Rect& uv,
                         const Engine::Color& color, unsigned texture)
{
    BatchState state = m_itemState;
    state.texture = texture;
    use(state);
    // Takes fractions of the rectangle and uses the same ones for position and texture: corner(1,
    // 0) is the right end of the lower edge and reads the right end of the uv rectangle's first
    // row.
    const auto corner = [&](float fx, float fy) {
        const Engine::Vector3 p = model.multiplyPoint({quad.x + quad.width * fx, quad.y + quad.height * fy, 0.0f});
        return Vertex{p.x, p.y, p.z, uv.x + uv.width * fx, uv.y + uv.height * fy, color.r, color.g, color.b, color.a};
    };
    const Vertex a = corner(0, 0);
    const Vertex b = corner(1, 0);
    const Vertex c = corner(1, 1);
    const Vertex d = corner(0, 1);
    // The triangles share the diagonal from a to c. Its corners are repeated because glDrawArrays
    // is used without an index buffer. A model that mirrors the quad reverses the winding, which
    // does no harm with culling disabled in draw.
    m_batch.insert(m_batch.end(), {a, b, c, a, c, d});
}

// Draws the pending vertices with m_batchState and m_viewProj and empties the batch. It sets the
// program, uniforms, blending and textures afresh, so it does not depend on what textureId or
// program bound while the batch was growing. Vertex array and framebuffer are the caller's to
// bind.
void GlRenderer::flush()
{
    if (m_batch.empty())
        return;
    const BatchState& st = m_batchState;
    const Program* p = st.program;
    if (!p)
        p = program(0);
    if (!p) {
        m_batch.clear();
        return;
    }
    glUseProgram(p->id);
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, m_viewProj.m.data());
    const Engine::ShaderParams& v = st.params;
    glUniform2f(p->texel, st.texelX, st.texelY);
    glUniform4f(p->mainST, v.mainTexST[0], v.mainTexST[1], v.mainTexST[2], v.mainTexST[3]);
    glUniform4f(p->noiseST, v.noiseST[0], v.noiseST[1], v.noiseST[2], v.noiseST[3]);
    glUniform4f(p->baseColor, v.baseColor.r, v.baseColor.g, v.baseColor.b, v.baseColor.a);
    glUniform4f(p->decalPlace, v.decalPosition[0], v.decalPosition[1], v.decalScale, v.decalRotation * kDegrees);
    glUniform1f(p->alphaScale, v.alphaScale);
    glUniform1f(p->fade, v.fade);
    glUniform1f(p->blur, v.blurOffset);
    glUniform1f(p->progress, v.progress);
    glUniform1f(p->gradientAngle, v.gradientAngle * kDegrees);
    glUniform1f(p->decalIntensity, v.decalIntensity);
    switch (st.blend) {
    case Engine::BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Color and alpha blend with separate factors so that alpha adds up as coverage: 0.5 drawn
        // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the color factors it would give 0.5, and a
        // render target would come out too transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Engine::BlendMode::Additive:
        // Adds light; the target's alpha stays as it was.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case Engine::BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    }
    if (st.detail) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, st.detail);
        // Back to unit 0, which the next bind, and textureId between flushes, work on.
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, st.texture);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Fresh storage for each batch lets the driver keep the previous data for draws still in
    // progress, without making this call wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batch.size() * sizeof(Vertex)), m_batch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
    // Keeps the vector's capacity, so later batches seldom need to allocate.
    m_batch.clear();
}

namespace {

GLint glWrap(Engine::WrapMode mode)
{
    switch (mode) {
    case Engine::WrapMode::Repeat:
        return GL_REPEAT;
    case Engine::WrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case Engine::WrapMode::Clamp:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

} // namespace

// Returns the GL texture of an engine texture, which must not be null, uploading pixels only if
// its version changed and updating the sampler settings only if they differ. It may change the
// binding on the active unit.
unsigned GlRenderer::textureId(const std::shared_ptr<const Engine::Texture>& texture)
{
    TextureEntry& entry = m_textures[texture.get()];
    if (entry.texture.lock() != texture) {
        // New, or a new texture at the address of one that is gone.
        if (!entry.id)
            glGenTextures(1, &entry.id);
        // The GL name is reused, but the old texture's version is forgotten. If both the old and
        // the new texture were at version 3, the comparison below would otherwise keep showing the
        // old pixels.
        entry.texture = texture;
        entry.version = 0;
    }
    const bool upload = entry.version != texture->version();
    const Sampling sampling{texture->filterMode(), texture->wrapModeU(), texture->wrapModeV(), texture->mipMaps()};
    if (upload || !(entry.sampling == sampling)) {
        glBindTexture(GL_TEXTURE_2D, entry.id);
        if (upload) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Rows are bottom to top in the engine as in GL: v = 0 is the first row.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->pixels().data());
        }
        // Mip levels are derived from the pixels, so they are rebuilt after an upload, and also
        // built when mipmaps are turned on for pixels already there.
        if (sampling.mipMaps && (upload || !entry.sampling.mipMaps))
            glGenerateMipmap(GL_TEXTURE_2D);
        const bool point = sampling.filter == Engine::FilterMode::Point;
        // Without mipmaps the filter must not be a mipmap one: GL would treat the texture as
        // incomplete, since only level 0 was uploaded.
        GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
        if (sampling.mipMaps)
            minFilter = point                                      ? GL_NEAREST_MIPMAP_NEAREST
                : sampling.filter == Engine::FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                   : GL_LINEAR_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        // Magnification has no mipmap variants, so trilinear and bilinear textures use the same
        // filter here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(sampling.wrapU));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(sampling.wrapV));
        entry.version = texture->version();
        entry.sampling = sampling;
        // The batch keeps its own texture: flush binds it again before drawing.
    }
    return entry.id;
}

// Returns the GL side of a render target, making or remaking it when size, samples or depth bits
// changed. Null when GL cannot make it; nothing is stored then, so the next call tries again. The
// pointer holds until the entry is released, and drawPass keeps one while items may look up other
// targets.
GlRenderer::TargetEntry* GlRenderer::target(const std::shared_ptr<const Engine::RenderTexture>& target)
{
    const auto it = m_targets.find(target.get());
    // The address alone is not enough: a new target can be allocated where a dead one was.
    // Comparing the locked pointer tells them apart, and the stale entry is released below.
    TargetEntry* entry = it != m_targets.end() && it->second.target.lock() == target ? &it->second : nullptr;
    const int width = std::clamp(target->width, 1, Engine::Texture::kMaxSize);
    const int height = std::clamp(target->height, 1, Engine::Texture::kMaxSize);
    const int samples = std::clamp(target->antiAliasing, 1, 8);
    if (entry && entry->width == width && entry->height == height && entry->samples == samples &&
        entry->depthBits == target->depthBits)
        return entry;
    if (it != m_targets.end()) {
        releaseTarget(it->second);
        m_targets.erase(it);
    }
    GLint previous = 0; // made in the middle of a pass: that pass's framebuffer is bound again after
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    TargetEntry made;
    made.target = target;
    made.width = width;
    made.height = height;
    made.samples = samples;
    made.depthBits = target->depthBits;
    // 16 bits give a 16-bit depth buffer; 24 and more give 24. With 0 no depth buffer is attached
    // at all.
    const GLenum depthFormat = target->depthBits >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    glGenTextures(1, &made.color);
    glBindTexture(GL_TEXTURE_2D, made.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &made.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, made.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made.color, 0);
    // With several samples depth belongs to the multisampled framebuffer, where the drawing
    // happens; this one then only receives resolved color.
    if (target->depthBits > 0 && samples == 1) {
        glGenRenderbuffers(1, &made.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, made.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made.depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        glGenFramebuffers(1, &made.msFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, made.msFramebuffer);
        glGenRenderbuffers(1, &made.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, made.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, made.msColor);
        if (target->depthBits > 0) {
            glGenRenderbuffers(1, &made.msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, made.msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made.msDepth);
        }
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (complete) {
        // New storage has undefined content, so it is cleared to transparent for items that show
        // the target before a camera draws it. The clear color in force is saved and put back.
        GLfloat clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // msFramebuffer is 0 for a single-sampled target and is skipped, as binding 0 would clear
        // the window.
        for (const GLuint fb : {made.framebuffer, made.msFramebuffer})
            if (fb) {
                glBindFramebuffer(GL_FRAMEBUFFER, fb);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Engine::Log::error("renderer: render target \"" + target->name + "\" of " + std::to_string(width) + " x " +
                           std::to_string(height) + " cannot be made");
        // Nothing refers to these GL objects yet, so they are freed here, including those made
        // before the step that failed.
        releaseTarget(made);
        return nullptr;
    }
    return &(m_targets[target.get()] = made);
}

// Also works on a partly made entry, since names that are 0 are skipped. The reset at the end
// makes a second release harmless and lets prepareScreen fill the same object again.
void GlRenderer::releaseTarget(TargetEntry& entry)
{
    for (unsigned* fb : {&entry.framebuffer, &entry.msFramebuffer})
        if (*fb)
            glDeleteFramebuffers(1, fb);
    for (unsigned* rb : {&entry.depth, &entry.msColor, &entry.msDepth})
        if (*rb)
            glDeleteRenderbuffers(1, rb);
    if (entry.color)
        glDeleteTextures(1, &entry.color);
    entry = TargetEntry{};
}

// The caches hold weak pointers, so they do not keep engine objects alive; the GL objects of those
// that are gone are freed here, at the start of the next draw.
void GlRenderer::purge()
{
    for (auto it = m_textures.begin(); it != m_textures.end();)
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next element, which is why the iterator is advanced only in the
            // other branch.
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    for (auto it = m_targets.begin(); it != m_targets.end();)
        if (it->second.target.expired()) {
            releaseTarget(it->second);
            it = m_targets.erase(it);
        } else {
            ++it;
        }
}

// Reads what was last drawn into a target, bottom row first; empty if the target was never made
// here. The size is that of the cached entry, whose sides were clamped, and so can differ from the
// target's own.
std::vector<Engine::Color32> GlRenderer::readPixels(const Engine::RenderTexture& target) const
{
    const auto it = m_targets.find(&target);
    if (it == m_targets.end() || !it->second.framebuffer)
        return {};
    const TargetEntry& entry = it->second;
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height));
    // The resolved framebuffer, not the multisampled one: glReadPixels cannot read from a
    // framebuffer with several samples.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, entry.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, entry.width, entry.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

// Reads the window's back buffer, bottom row first. Call it after drawing and before the swap,
// since the back buffer's content is undefined once swapped.
std::vector<Engine::Color32> GlRenderer::readScreen(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Applies to the framebuffer bound for reading, so it has to follow the bind above.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace Platform

#pragma once
// What one frame would draw, in order: per camera (by camera depth, then
// creation), the world renderers it sees, sorted by their material's render
// queue (opaque before transparent), sorting layer, sorting order, then
// distance (farther first), then creation order; then the canvases it shows.
// Each item carries its material's shader and the values of the properties
// that shader reads (the renderer's property block over its material), and
// its colour is tinted by the block's or the material's "_Color". The GPU
// backend draws it; the headless backend keeps it so that tests can read
// what would be drawn, how, and in which order.

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Rect.h"
#include "engine/render/GlyphQuad.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Runtime;
struct RenderTexture;

struct DrawItem {
    enum class Kind : std::uint8_t { Quad, Mesh, Text };
    Kind kind = Kind::Quad;
    const Camera* camera = nullptr; // null: a screen-space overlay canvas
    std::string objectName;
    std::shared_ptr<const Material> material;
    std::shared_ptr<const Texture> texture; // never null: the placeholder for a missing one
    const Shader* shader = nullptr;         // the material's; null: unknown, drawn as a placeholder
    // What the shader reads beyond colour and texture: an index into its
    // pass's `params` (CameraPass::paramsOf), 0 for the defaults. Items of
    // one material share one entry, so an item stays small.
    std::uint32_t paramsIndex = 0;
    // "_Noise" or "_DecalTex" of a shader that reads one; null otherwise.
    std::shared_ptr<const Texture> detailTexture;
    const Mesh* mesh = nullptr;          // Kind::Mesh, owned by its renderer
    Matrix4x4 model;                     // local to world (overlay: to screen pixels)
    Rect quad{-0.5f, -0.5f, 1.0f, 1.0f}; // local rectangle of a quad
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};     // rectangle of the texture, 0..1
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string text; // Kind::Text, UTF-8
    int fontSize = 0; // Kind::Text
    // Kind::Text: its run's glyphs in the quad's space; empty when no font
    // was found, and the backend draws a placeholder in the quad.
    std::vector<GlyphQuad> glyphs;
    // A camera's render target shown by a raw image; `texture` is then the white texture.
    std::shared_ptr<const RenderTexture> renderTexture;
    int renderQueue = 3000; // the material's; world items only
    bool world = false;     // a world renderer's, depth tested; canvases' items are not
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0.0f;         // distance in front of the camera
    std::uint64_t sequence = 0; // creation order of the emitter, the last tie-break
};

struct CameraPass {
    const Camera* camera = nullptr; // null: the overlay pass after every camera
    std::vector<DrawItem> items;
    std::vector<ShaderParams> params{ShaderParams{}}; // the items' shader values; 0 holds the defaults
    [[nodiscard]] const ShaderParams& paramsOf(const DrawItem& item) const noexcept
    {
        return item.paramsIndex < params.size() ? params[item.paramsIndex] : params.front();
    }
};

struct DrawList {
    std::vector<CameraPass> passes;
    // The frame's sun and ambient light, for the items of lit shaders.
    SceneLighting lighting;
    [[nodiscard]] std::size_t size() const noexcept;
    // Object names in drawing order across passes (for tests and diagnostics).
    [[nodiscard]] std::vector<std::string> objectNames() const;
};

// Builds the frame's draw list and updates every renderer's visibility
// (sending the became-visible and became-invisible callbacks).
[[nodiscard]] DrawList buildDrawList(Runtime& runtime);
// The same into `list`, whose buffers are reused from frame to frame.
void buildDrawList(Runtime& runtime, DrawList& list);

} // namespace Engine

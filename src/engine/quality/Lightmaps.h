#pragma once
// Baked lighting as data. Lightmaps is the runtime's current lightmap list
// (a colour and a directional texture per lightmap) and which lightmap each
// world renderer samples, with its scale and offset in that lightmap.
// LightmapStore is the per-scene component that keeps a scene's saved
// lightmaps and saved renderer settings, to be added to the list when the
// scene loads. Main thread only.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class RenderComponent;
class Texture;

struct LightmapData {
    std::shared_ptr<const Texture> color;
    std::shared_ptr<const Texture> directional;
};

struct RendererLightmap {
    int index = -1;                                           // in the lightmap list; -1: none
    std::array<float, 4> scaleOffset{1.0f, 1.0f, 0.0f, 0.0f}; // x scale, y scale, x offset, y offset
};

class Lightmaps {
public:
    enum class Mode { NonDirectional, CombinedDirectional };

    [[nodiscard]] const std::vector<LightmapData>& list() const noexcept { return m_list; }
    void setList(std::vector<LightmapData> list) { m_list = std::move(list); }
    [[nodiscard]] Mode mode() const noexcept { return m_mode; }
    void setMode(Mode mode) noexcept { m_mode = mode; }

    void assign(const RenderComponent& renderer, RendererLightmap lightmap);
    // The renderer's lightmap; none when it was never given one.
    [[nodiscard]] std::optional<RendererLightmap> assignment(const RenderComponent& renderer) const;

private:
    std::vector<LightmapData> m_list;
    std::map<std::uint64_t, RendererLightmap> m_assigned; // by renderer id
    Mode m_mode = Mode::CombinedDirectional;
};

class LightmapStore : public Component {
public:
    struct SavedRenderer {
        Handle<RenderComponent> renderer;
        RendererLightmap lightmap; // index counted from the scene's first saved lightmap
    };

    std::vector<LightmapData> lightmaps;
    std::vector<SavedRenderer> renderers;

    // Gives every saved renderer that still exists its saved index plus
    // `firstIndex`, and its saved scale and offset, in the runtime's list.
    void applyRendererSettings(int firstIndex) const;

    // The loader of saved objects: appends each store's lightmaps to the
    // runtime's list, in order, and applies its renderers from the index its
    // lightmaps begin at. Null entries are skipped.
    static void Load(const std::vector<const LightmapStore*>& stores);
};

} // namespace Engine

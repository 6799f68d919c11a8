#pragma once
// Adds a scene's saved lightmaps (the LightmapStore on its object) to the
// runtime's lightmap list once and points the scene's renderers at them:
// before its first update it looks for a listed lightmap whose directional
// texture has the name of a saved pair's; found, the saved lightmaps are
// listed already and only the renderers are applied from that index; else
// the saved pairs are appended and the renderers applied from where they
// begin. A lightmap or pair without a directional texture matches nothing.
// Without a LightmapStore it fails when it runs (logged by the engine).

#include "engine/Component.h"

class LightmapAutoLoad final : public Engine::Component {
protected:
    void start() override;
};

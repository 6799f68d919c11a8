/*
 * Uses the directional texture's name to tell whether the saved lightmaps are listed already, so
 * that a scene loaded again does not add them twice.
 */
#include "shell/helpers/LightmapAutoLoad.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/quality/Lightmaps.h"
#include "engine/render/Texture.h"

#include <stdexcept>

void LightmapAutoLoad::start()
{
    auto* store = gameObject().getComponent<Engine::LightmapStore>();
    if (!store)
        throw std::runtime_error("LightmapAutoLoad on \"" + gameObject().name() + "\": no LightmapStore");
    Engine::Lightmaps& lightmaps = gameObject().runtime().lightmaps();
    const std::vector<Engine::LightmapData>& current = lightmaps.list();
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!current[i].directional)
            continue;
        for (const Engine::LightmapData& saved : store->lightmaps) {
            if (saved.directional && saved.directional->name() == current[i].directional->name()) {
                store->applyRendererSettings(static_cast<int>(i));
                return;
            }
        }
    }
    // Works on a copy, because current is a reference to the list that setList() is about to
    // replace.
    std::vector<Engine::LightmapData> list = current;
    // Taken before the appends: with 3 entries listed and 2 saved, first is 3 and the saved ones
    // land at 3 and 4.
    const int first = static_cast<int>(list.size());
    for (const Engine::LightmapData& saved : store->lightmaps)
        list.push_back({saved.color, saved.directional});
    lightmaps.setList(std::move(list));
    store->applyRendererSettings(first);
}

/*
 * Tints a bullet's particle system with one colour of a list read from its template, chosen by an
 * index that is forced into the list's range.
 */
#include "scene/bullet/BulletChangeColor.h"

#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace HotFix_Common {

void BulletChangeColor::SetColor(std::int32_t index)
{
    // Looked up again whenever the handle is empty, so a system that is gone or was added late is
    // handled too.
    if (!_particleSystem.get())
        _particleSystem = gameObject().getComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem* system = _particleSystem.get();
    if (!system || Colors.empty())
        return;
    // Needs the empty check above: size() - 1 would wrap round for an empty list.
    const std::size_t last = Colors.size() - 1;
    const std::size_t i = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), last);
    system->main.startColor = Colors[i];
}

void BulletChangeColor::deserialize(const nlohmann::json& fields)
{
    const auto it = fields.find("Colors");
    if (it == fields.end())
        return;
    if (!it->is_array())
        throw std::invalid_argument("Colors must be a list of [r, g, b, a]");
    // Filled aside and moved in at the end, so a bad entry throws with Colors unchanged.
    std::vector<Engine::Color> colours;
    for (const nlohmann::json& c : *it) {
        if (!c.is_array() || c.size() != 4)
            throw std::invalid_argument("a colour of Colors must be [r, g, b, a]");
        colours.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    }
    Colors = std::move(colours);
}

} // namespace HotFix_Common

/*
 * Overwrites a light's settings with the template fields that are present; an absent one keeps its
 * current value, and an out-of-range one throws std::invalid_argument.
 */
#include "engine/render/Light.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace Engine {

void Light::deserialize(const nlohmann::json& fields)
{
    if (const auto it = fields.find("type"); it != fields.end()) {
        const int value = it->get<int>();
        // Checked before the cast, since Type has enumerators for 0 to 2 only.
        if (value < 0 || value > 2)
            throw std::invalid_argument("Light: type " + std::to_string(value) + " is not 0, 1 or 2");
        type = static_cast<Type>(value);
    }
    if (const auto it = fields.find("color"); it != fields.end()) {
        if (!it->is_array() || it->size() != 4)
            throw std::invalid_argument("Light: color must be [r, g, b, a]");
        color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    }
    intensity = fields.value("intensity", intensity);
    range = fields.value("range", range);
    // The negated comparisons also refuse NaN, which `intensity < 0.0f` would let through.
    if (!(intensity >= 0.0f) || !(range >= 0.0f))
        throw std::invalid_argument("Light: intensity and range must be 0 or more");
}

} // namespace Engine

/*
 * Reads the component's template fields, leaving UnitId unchanged when the field is absent or not
 * an integer.
 */
#include "scene/unit/ArsenalTowerConfig.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void ArsenalTowerConfig::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    if (const auto it = fields.find("UnitId"); it != fields.end() && it->is_number_integer())
        UnitId = it->get<std::int32_t>();
}

} // namespace HotFix_Common

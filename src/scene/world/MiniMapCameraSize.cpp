/*
 * Reads the mini-map camera size and the fog grid's dimensions from the template; an absent key
 * keeps the member's current value.
 */
#include "scene/world/MiniMapCameraSize.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void MiniMapCameraSize::deserialize(const nlohmann::json& fields)
{
    CameraSize = fields.value("CameraSize", CameraSize);
    FogX = fields.value("FogX", FogX);
    FogY = fields.value("FogY", FogY);
}

} // namespace HotFix_Common

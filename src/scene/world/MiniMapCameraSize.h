#pragma once
// On the map template's child "CameraView": the orthographic size of the
// mini-map cameras and the fog grid's dimensions in cells. Template fields:
// "CameraSize", "FogX", "FogY".

#include "engine/Component.h"

#include <cstdint>

namespace HotFix_Common {

class MiniMapCameraSize : public Engine::Component {
public:
    void deserialize(const nlohmann::json& fields) override;

    float CameraSize = 0.0F;
    std::int32_t FogX = 200;
    std::int32_t FogY = 200;
};

} // namespace HotFix_Common

#pragma once
// A light of a scene object: its kind, colour and intensity; a directional
// light shines along its transform's forward axis. The render settings name
// one directional light as the scene's sun. Template fields: "type" (0
// directional, 1 point, 2 spot), "color" ([r, g, b, a]), "intensity",
// "range". Main thread only.

#include "engine/Color.h"
#include "engine/Component.h"

namespace Engine {

class Light : public Component {
public:
    enum class Type { Directional = 0, Point = 1, Spot = 2 };

    Type type = Type::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f; // 0 or more
    float range = 10.0f;    // world units, point and spot lights

    void deserialize(const nlohmann::json& fields) override;
};

} // namespace Engine

#pragma once
// The camera frame of the mini map: a quad on the mini-map cameras' layer
// that outlines the ground the main camera shows. Once a map size exists it
// measures the visible ground once (the main camera stood for a moment at
// the measuring point over the map centre, then put back where it was) and
// scales itself to it; every frame after that it stands over the ground
// point under the screen centre. Its material "MiniMapFrameMat" comes from
// the bundle "battle/map-common". Main thread.

#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Camera;
class Material;
} // namespace Engine

namespace HotFix_Common {

class MiniMapRect : public Engine::Component {
public:
    static inline const std::string kMaterialBundle = "battle/map-common";
    static inline const std::string kMaterialName = "MiniMapFrameMat";
    // The measured ground extent over this is the quad's scale.
    static constexpr float kExtentPerScale = 12.0F;
    // The quad's height over the map, under the mini-map cameras.
    static constexpr float kHeight = 80.0F;

    // The ground point at the centre of the screen after the last camera
    // step (the zero vector when the centre ray hit nothing).
    static inline Engine::Vector3 Center{};

    // Measures the visible ground now with `camera` (what the first frame
    // with a map size does); false when it has measured already.
    bool Measure(Engine::Camera& camera);
    // Stands over the ground point under `camera`'s screen centre.
    void Follow(const Engine::Camera& camera);

    std::shared_ptr<const Engine::Material> mat; // not read
    float m_fRectWidth = 0.0F;
    float m_fRectHeight = 0.0F;
    Engine::Vector3 pt1{};
    Engine::Vector3 pt2{};
    Engine::Vector3 center{};
    std::uint32_t mask = 1536; // layers 9 and 10
    Engine::RaycastHit posPoint{};
    // Where the main camera stands for the measurement, from the map centre
    // (the main camera's own offset from its rig, so that it sees what it
    // sees over the middle of the map).
    Engine::Vector3 measureOffset{0.0F, 10.25F, -17.0F};

    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;
    void update() override;

private:
    bool Cast(const Engine::Camera& camera, float x, float y, Engine::Vector3& point) const;
};

} // namespace HotFix_Common

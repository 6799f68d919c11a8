#pragma once
// The route arrow of the guided help: a row of segments on a circle arc that
// bends from `start` to `end` with its middle `height` above the chord,
// crawling toward `end`, with an arrow head. The segment template and its
// material load when it first updates; the layout runs every rendered frame
// once both have arrived. An arrow whose arc is not defined (height or
// segment length not above zero) shows nothing.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/render/RenderComponent.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ObjectTemplate;
namespace Engine {
class Material;
}

class ArrowRenderer final : public Engine::Component {
public:
    static inline const std::string kSegmentTemplate = "Segment";
    static inline const std::string kArrowTemplate = "Arrow";
    static inline const std::string kMaterial = "BlueFade";

    // The arc's measures in the arrow's own space, from the chord length and
    // the height: none when they give no finite arc.
    struct Arc {
        float radius = 0.0f;      // R
        float halfAngle = 0.0f;   // theta, radians
        float stepDegrees = 0.0f; // g, the angle between two segments
        std::size_t count = 0;    // segments on the arc
    };
    [[nodiscard]] static bool ArcFor(float chord, float height, float segmentLength, Arc& out);

    // The transforms the arrow runs between.
    void SetPositions(Engine::Transform* from, Engine::Transform* to);

    float height = 0.5f;
    float segmentLength = 0.5f;
    float fadeDistance = 0.35f; // kept for the scenes; not used
    float speed = 1.0f;         // segment spacings per second
    Engine::Handle<Engine::Transform> start;
    Engine::Handle<Engine::Transform> end;
    Engine::Vector3 upwards{0.0f, 1.0f, 0.0f};
    Engine::Handle<Engine::Transform> arrow;
    std::vector<Engine::Handle<Engine::Transform>> segments;
    std::vector<Engine::Handle<Engine::RenderComponent>> renderers;
    std::shared_ptr<const ObjectTemplate> templateSegment;
    std::shared_ptr<Engine::Material> matBlueFade;

protected:
    void update() override;

private:
    void load();
    void layOut(float chord, const Arc& arc);
    void hideAll();
    void addSegment();
    bool m_loadRequested = false;
};

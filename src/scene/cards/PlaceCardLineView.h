#pragma once
// The curved line from the hero to the point under the finger while a card
// is dragged: a parabola sampled every 0.1 s of flight while it is above the
// end point, redrawn only when an end moved. The hand card writes m_start
// and m_end. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <optional>

namespace Engine {
class LineRenderer;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class PlaceCardLineView : public Engine::Component {
public:
    static constexpr float kSampleStep = 0.1F; // seconds of flight between points

    void SetStart(Engine::Transform* start) { m_start = start; }
    void SetEnd(const Engine::Vector3& end) { m_end = end; }
    // Rebuilds the line when an end moved (update runs it every frame).
    void Refresh();
    // How many times the line was rebuilt.
    [[nodiscard]] int RebuildCount() const noexcept { return m_rebuilds; }

    // Template fields: "height", "gravity".
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::Transform> m_start;
    Engine::Vector3 m_end{};
    std::optional<Engine::Vector3> m_v3RecorderStartPosition;
    std::optional<Engine::Vector3> m_v3RecorderEndPosition;
    float height = 2.0F;   // world units of the apex above the higher end
    float gravity = -9.8F; // world units / s²

protected:
    void start() override;
    void update() override { Refresh(); }

private:
    Engine::Handle<Engine::LineRenderer> m_lineRender;
    int m_rebuilds = 0;
    bool m_bLoggedStraight = false;
};

} // namespace HotFix_Common

#pragma once
// The window's gizmo sink: gathers the lines the frame's gizmo drawers draw
// (cubes and spheres come as their lines), which the GL renderer takes when
// it renders that frame and draws over the scene in the main camera's view.
// Main thread only.

#include "engine/Color.h"
#include "engine/Gizmos.h"
#include "engine/Vector3.h"

#include <utility>
#include <vector>

namespace Platform {

class GlGizmoSink final : public Engine::GizmoSink {
public:
    struct Line {
        Engine::Vector3 from;
        Engine::Vector3 to;
        Engine::Color color;
    };
    void line(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color) override
    {
        m_lines.push_back({from, to, color});
    }
    // The lines gathered since the last take.
    [[nodiscard]] std::vector<Line> take() { return std::exchange(m_lines, {}); }

private:
    std::vector<Line> m_lines;
};

} // namespace Platform

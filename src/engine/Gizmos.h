#pragma once
// Editor drawing: line segments in the space of the current drawing matrix,
// in the current colour, handed to a sink in world space. Without a sink the
// lines go nowhere (the headless client draws no gizmos). Owned by the
// Runtime. Main thread only.

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

#include <memory>
#include <vector>

namespace Engine {

class GizmoSink {
public:
    virtual ~GizmoSink() = default;
    virtual void line(const Vector3& from, const Vector3& to, const Color& color) = 0;
};

// Keeps every line drawn: for tests and debug panels.
class GizmoRecorder final : public GizmoSink {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };
    void line(const Vector3& from, const Vector3& to, const Color& color) override
    {
        m_lines.push_back({from, to, color});
    }
    [[nodiscard]] const std::vector<Line>& lines() const noexcept { return m_lines; }
    void clear() noexcept { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
};

class Gizmos {
public:
    [[nodiscard]] const Matrix4x4& matrix() const noexcept { return m_matrix; }
    void setMatrix(const Matrix4x4& matrix) noexcept { m_matrix = matrix; }
    [[nodiscard]] const Color& color() const noexcept { return m_color; }
    void setColor(const Color& color) noexcept { m_color = color; }

    void drawLine(const Vector3& from, const Vector3& to);

    void setSink(std::shared_ptr<GizmoSink> sink) { m_sink = std::move(sink); }
    [[nodiscard]] GizmoSink* sink() const noexcept { return m_sink.get(); }

private:
    Matrix4x4 m_matrix;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<GizmoSink> m_sink;
};

} // namespace Engine

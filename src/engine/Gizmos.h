#pragma once
// Editor drawing: line segments, wire cubes and wire spheres in the space of
// the current drawing matrix, in the current colour, handed to a sink in
// world space. Without a sink nothing is drawn and the frame's drawers are
// not run (the headless client draws no gizmos); the window's renderer is
// one sink (it draws the frame's lines over the scene in the main camera's
// view), GizmoRecorder another, for tests. Owned by the Runtime, which runs
// the drawers once per frame before it renders. Main thread only.

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

enum class GizmoShape : std::uint8_t { Cube, Sphere };

class GizmoSink {
public:
    virtual ~GizmoSink() = default;
    virtual void line(const Vector3& from, const Vector3& to, const Color& color) = 0;
    // A wire shape whose lines follow (centre in world space; size the
    // cube's edges, or the sphere's radius in x): for sinks that count
    // shapes. Its lines come through line() as any other.
    virtual void shape(GizmoShape kind, const Vector3& centre, const Vector3& size, const Color& color)
    {
        (void)kind;
        (void)centre;
        (void)size;
        (void)color;
    }
};

// Keeps every line and shape drawn: for tests and debug panels.
class GizmoRecorder final : public GizmoSink {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };
    struct Shape {
        GizmoShape kind;
        Vector3 centre;
        Vector3 size;
        Color color;
    };
    void line(const Vector3& from, const Vector3& to, const Color& color) override
    {
        m_lines.push_back({from, to, color});
    }
    void shape(GizmoShape kind, const Vector3& centre, const Vector3& size, const Color& color) override
    {
        m_shapes.push_back({kind, centre, size, color});
    }
    [[nodiscard]] const std::vector<Line>& lines() const noexcept { return m_lines; }
    [[nodiscard]] const std::vector<Shape>& shapes() const noexcept { return m_shapes; }
    [[nodiscard]] std::size_t count(GizmoShape kind) const noexcept;
    void clear() noexcept
    {
        m_lines.clear();
        m_shapes.clear();
    }

private:
    std::vector<Line> m_lines;
    std::vector<Shape> m_shapes;
};

class Gizmos {
public:
    // Draws a frame's gizmos through the Gizmos it is handed.
    using Drawer = std::function<void(Gizmos&)>;

    [[nodiscard]] const Matrix4x4& matrix() const noexcept { return m_matrix; }
    void setMatrix(const Matrix4x4& matrix) noexcept { m_matrix = matrix; }
    [[nodiscard]] const Color& color() const noexcept { return m_color; }
    void setColor(const Color& color) noexcept { m_color = color; }

    void drawLine(const Vector3& from, const Vector3& to);
    // The 12 edges of a box of `size` around `centre`.
    void drawWireCube(const Vector3& centre, const Vector3& size);
    // Three circles of 16 segments, one about each axis.
    void drawWireSphere(const Vector3& centre, float radius);

    void setSink(std::shared_ptr<GizmoSink> sink) { m_sink = std::move(sink); }
    [[nodiscard]] GizmoSink* sink() const noexcept { return m_sink.get(); }

    // A drawer run once per frame while a sink is set, in the order added;
    // the id removes it. Each starts with the identity matrix and white.
    int addDrawer(Drawer drawer);
    void removeDrawer(int id);
    [[nodiscard]] std::size_t drawerCount() const noexcept { return m_drawers.size(); }
    // Runs the drawers (the Runtime does, before it renders); nothing without a sink.
    void drawFrame();

private:
    struct Entry {
        int id;
        Drawer draw;
    };
    Matrix4x4 m_matrix;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<GizmoSink> m_sink;
    std::vector<Entry> m_drawers;
    int m_nextId = 1;
};

} // namespace Engine

/*
 * Turns the start transform, the end point and the two flight values into a list of points for the
 * line renderer. Each Refresh compares both ends with those of the last build and leaves early
 * when they match. The recorded ends are written after a build, which is what makes the next
 * comparison work.
 */
#include "scene/cards/PlaceCardLineView.h"

#include "scene/cards/ParabolaPath.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace HotFix_Common {

namespace {

// The line never holds more samples than this, whatever the values.
constexpr int kMaxSamples = 256;

} // namespace

void PlaceCardLineView::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    height = fields.value("height", height);
    gravity = fields.value("gravity", gravity);
}

void PlaceCardLineView::start() { m_lineRender = gameObject().getComponent<Engine::LineRenderer>(); }

void PlaceCardLineView::Refresh()
{
    Engine::Transform* from = m_start.get();
    if (!from)
        return;
    const Engine::Vector3 origin = from->position();
    // The recorded ends are empty until the first build, and an empty optional equals no position,
    // so the first Refresh with a start always builds. A change of height or gravity alone does
    // not cause a rebuild.
    if (m_v3RecorderEndPosition == m_end && m_v3RecorderStartPosition == origin)
        return;
    const ParabolaPath path(origin, m_end, height, gravity);
    if (path.straight() && !m_bLoggedStraight) {
        m_bLoggedStraight = true;
        EngineTools::LogError("PlaceCardLineView on \"" + gameObject().name() +
                              "\": its height and gravity give no parabola, the line is straight");
    }
    std::vector<Engine::Vector3> points{origin};
    // Sample times counted, not summed, so that no rounding drifts; the end
    // of the flight bounds them whatever the heights.
    for (int i = 1; i <= kMaxSamples; ++i) {
        // For a flight of 0.35 s the samples fall at 0.1, 0.2 and 0.3; 0.4 ends the loop, and with
        // both ends the line has five points.
        const float t = kSampleStep * static_cast<float>(i);
        if (t >= path.totalTime())
            break;
        const Engine::Vector3 sample = path.GetPosition(t);
        // Written as a negated comparison so that a NaN height also ends the loop.
        if (!(sample.y > m_end.y))
            break;
        points.push_back(sample);
    }
    // The exact end is added whatever stopped the sampling, so the line has at least two points.
    points.push_back(m_end);
    if (Engine::LineRenderer* line = m_lineRender.get())
        line->setPositions(std::move(points));
    m_v3RecorderEndPosition = m_end;
    m_v3RecorderStartPosition = origin;
    ++m_rebuilds;
}

} // namespace HotFix_Common

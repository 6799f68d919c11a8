#pragma once
// A waypoint list with a cursor: the lane route a unit walks. A unit is always
// handed a copy, so each unit walks its own cursor.

#include "battle/detail/BlockPool.h"

#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace HotFix_Common {

class MapPath {
public:
    MapPath() = default;
    explicit MapPath(const std::vector<LockStep::FixVector3>& points) : m_listPoint(points.begin(), points.end()) {}
    // The children named "1", "2", ... up to the marker's child count, each
    // local position x 4096 truncated toward zero. A missing name ends the
    // list with an error naming the marker; no marker gives an empty path.
    explicit MapPath(const Engine::Transform* marker);

    // Copies of every point and the same cursor (Clone and New are one).
    [[nodiscard]] std::shared_ptr<MapPath> Clone() const;
    [[nodiscard]] std::shared_ptr<MapPath> New() const { return Clone(); }
    // The point at the cursor; the last point at or past the end;
    // FixVector3::Infinity ("no point") for a negative cursor or no points.
    [[nodiscard]] LockStep::FixVector3 Current() const noexcept;
    // The cursor moves forward by one, without limit.
    void Next() noexcept { ++index; }
    // The points in reverse order; the cursor becomes (count - cursor), at least 1.
    void Invert();
    // "pt: , <point>, <point>, index = <cursor>".
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] const detail::PoolList<LockStep::FixVector3>& ListPoint() const noexcept { return m_listPoint; }

    // Every unit on a lane walks a copy: the points take recycled blocks.
    detail::PoolList<LockStep::FixVector3> m_listPoint; // in walking order
    std::int32_t index = 0;                             // the point currently walked to
};

} // namespace HotFix_Common

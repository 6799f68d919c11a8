#pragma once
// The lane route a unit follows on maps with lanes, in the least form the
// skill effects need: its way points in order, a copy, and the reversal that
// sends a converted unit back along its lane. The map classes replace it.

#include "lockstep/FixVector3.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace HotFix_Common {

class MapPath {
public:
    MapPath() = default;
    explicit MapPath(std::vector<LockStep::FixVector3> points) : m_listPoints(std::move(points)) {}

    [[nodiscard]] std::shared_ptr<MapPath> Clone() const { return std::make_shared<MapPath>(*this); }
    // The way points in reverse order, the next one being the first again.
    void Invert()
    {
        std::reverse(m_listPoints.begin(), m_listPoints.end());
        m_nIndex = 0;
    }

    std::vector<LockStep::FixVector3> m_listPoints;
    std::size_t m_nIndex = 0; // the next way point
};

} // namespace HotFix_Common

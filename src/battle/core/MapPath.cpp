// sim-float: a marker's local position (engine floats) becomes a Fix64 point
#include "battle/core/MapPath.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

// Every unit on a lane gets its own copy: the copies take recycled blocks.
std::shared_ptr<MapPath> MapPath::Clone() const
{
    // The object comes from the block pool, and the copy constructor carries the cursor over too,
    // so a clone taken in mid-walk goes on from the same point.
    return std::allocate_shared<MapPath>(detail::PoolAllocator<MapPath>(), *this);
}

MapPath::MapPath(const Engine::Transform* marker)
{
    if (!marker)
        return;
    const std::size_t count = marker->childCount();
    for (std::size_t i = 1; i <= count; ++i) {
        // Children are looked up by name, counting from 1, so their order under the marker does
        // not matter. With children "1", "2" and "4" the count is 3, the lookup of "3" fails and
        // the path keeps two points.
        const Engine::Transform* child = marker->findChild(std::to_string(i));
        if (!child) {
            EngineTools::LogError("MapPath: marker " + marker->gameObject().name() + " has no child \"" +
                                  std::to_string(i) + "\"; the path ends with " + std::to_string(i - 1) + " points");
            return;
        }
        const Engine::Vector3& p = child->localPosition();
        m_listPoint.emplace_back(LockStep::Fix64(p.x), LockStep::Fix64(p.y), LockStep::Fix64(p.z));
    }
}

LockStep::FixVector3 MapPath::Current() const noexcept
{
    if (index < 0 || m_listPoint.empty())
        return LockStep::FixVector3::Infinity;
    // Next() has no limit, so a cursor that ran past the end keeps giving the last point.
    if (static_cast<std::size_t>(index) >= m_listPoint.size())
        return m_listPoint.back();
    return m_listPoint[static_cast<std::size_t>(index)];
}

void MapPath::Invert()
{
    std::reverse(m_listPoint.begin(), m_listPoint.end());
    // The new target is the point before the old one, the one last passed: with 5 points and
    // cursor 2 the cursor becomes 3, which is old point 1. A cursor past the end would give zero
    // or less, hence the lower bound of 1.
    index = std::max<std::int32_t>(1, static_cast<std::int32_t>(m_listPoint.size()) - index);
}

std::string MapPath::ToString() const
{
    std::string text = "pt: ";
    for (const LockStep::FixVector3& p : m_listPoint)
        text += ", " + p.ToString();
    return text + ", index = " + std::to_string(index);
}

} // namespace HotFix_Common

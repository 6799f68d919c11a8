#include "engine/Gizmos.h"

namespace Engine {

void Gizmos::drawLine(const Vector3& from, const Vector3& to)
{
    if (m_sink)
        m_sink->line(m_matrix.multiplyPoint(from), m_matrix.multiplyPoint(to), m_color);
}

} // namespace Engine

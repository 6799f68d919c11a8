/*
 * Writes the waypoints as text, one braced triple per point; an empty path gives "[]".
 */
#include "battle/model/nav/PathResult.h"

namespace HotFix_Common {

std::string PathResult::ToString() const
{
    std::string text = "[";
    for (const LockStep::FixVector3& p : path)
        text += "{" + p.x.ToString() + "," + p.y.ToString() + "," + p.z.ToString() + "}";
    text += "]";
    return text;
}

} // namespace HotFix_Common

/*
 * Builds the one-line text of a grid cell from its flags, centre and grid indices; the search
 * state is left out.
 */
#include "battle/model/nav/Node.h"

namespace HotFix_Common {

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
} // namespace

std::string Node::ToString() const
{
    return std::string("walkable = ") + boolText(walkable) + ", buildable = " + boolText(buildable) +
        ", worldPosition = " + worldPosition.ToString() + ", gridX = " + std::to_string(gridX) +
        ", gridY = " + std::to_string(gridY);
}

} // namespace HotFix_Common

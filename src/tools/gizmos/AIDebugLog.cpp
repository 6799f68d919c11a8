/*
 * Defines the two shared statics and deactivates the component's own object in start.
 */
#include "tools/gizmos/AIDebugLog.h"

#include "engine/GameObject.h"

namespace HotFix_Common {

std::ostringstream AIDebugLog::builder;
bool AIDebugLog::dirty = false;

void AIDebugLog::start() { gameObject().setActive(false); }

} // namespace HotFix_Common

#pragma once
// A marker on a water plane of the map-editing scenes; it does nothing.

#include "engine/Component.h"

namespace HotFix_Common {

class WaterPlaneUtils : public Engine::Component {};

} // namespace HotFix_Common

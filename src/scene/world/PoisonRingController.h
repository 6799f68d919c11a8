#pragma once
// A component the battle scene may carry; it has no behaviour of its own.

#include "engine/Component.h"

namespace HotFix_Common {

class PoisonRingController : public Engine::Component {};

} // namespace HotFix_Common

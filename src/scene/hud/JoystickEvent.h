#pragma once
// A script of the battle canvas's joystick object with no behaviour of its
// own: its start and per-frame callbacks do nothing.

#include "engine/Component.h"

namespace HotFix_Common {

class JoystickEvent : public Engine::Component {};

} // namespace HotFix_Common

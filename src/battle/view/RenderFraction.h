#pragma once
// sim-float: float globals (time scale, camera), the loop's float clocks over engine frame time, render fraction, joystick vector
// The render fraction that the lockstep loop hands to the views once per
// rendered frame: how far the rendered time has moved past the last logic
// frame, in frame lengths. It is view data only and never enters a logic frame;
// the loop keeps it as a float because the engine's render time is one.

namespace HotFix_Common {

using RenderFraction = float;

} // namespace HotFix_Common

#pragma once
// The test and editor scripts by type name, for scene descriptions and
// templates, and the joystick demo's scene built in code. Main thread.

#include "engine/Fwd.h"

namespace HotFix_Common {

class PlayerController;

void RegisterScriptComponents(Engine::ComponentRegistry& registry);

// The joystick demo: a perspective main camera, a lit ground plane with a
// collider, a cube that walks on it (character controller, the demo script
// and a drag trail of particles), a "Directional Light" under a lighting
// set-up, and a canvas with the joystick (lower left) and the camera-height
// and field-of-view sliders (right). Returns the demo script.
PlayerController* BuildJoystickDemo(Engine::Runtime& runtime);

} // namespace HotFix_Common

#pragma once
// The joystick demo: an on-screen joystick walks the object's character
// controller at `speedRate` in the joystick's direction (full speed however
// far the stick is pushed; a value of length 1e-5 or less stops it), one
// slider sets the main camera's height, another its field of view, and the
// camera looks at the object every physics step. The handlers are attached
// when it is first updated. Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"
#include "engine/Vector2.h"

namespace HotFix_Common {

class PlayerController : public Engine::Component {
public:
    // The walking velocity for a joystick value: the unit vector of `value`
    // (x, y on the ground's x, z) times `speedRate`; zero for a length of
    // 1e-5 or less.
    [[nodiscard]] static Engine::Vector3 WalkVelocity(Engine::Vector2 value, float speedRate);

    void OnJoystick(Engine::Vector2 value);
    void OnCameraY(float value);
    void OnCameraSize(float value);

    Engine::CharacterController* character = nullptr;
    float speedRate = 4.0f;
    Engine::Joystick* joystick = nullptr;
    Engine::Slider* sliderCameraY = nullptr;
    Engine::Slider* sliderCameraSize = nullptr;
    float z = 0.0f; // the main camera's local z when first updated

protected:
    void start() override;
    void fixedUpdate() override;
};

} // namespace HotFix_Common

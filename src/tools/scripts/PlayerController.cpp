/*
 * Connects a joystick and two sliders to a character controller and the main camera. start
 * attaches listeners that forward to the On... methods, while fixedUpdate keeps the camera turned
 * to the object. The camera is looked up at each use, so a missing one just skips that step.
 */
#include "tools/scripts/PlayerController.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace HotFix_Common {

namespace {

Engine::Camera* MainCamera(Engine::Component& self) { return self.gameObject().runtime().rendering().mainCamera(); }

} // namespace

Engine::Vector3 PlayerController::WalkVelocity(Engine::Vector2 value, float speedRate)
{
    const float length = std::sqrt(value.x * value.x + value.y * value.y);
    // Guards the division below; written negated so that a NaN length also gives zero velocity.
    if (!(length > 1e-5f))
        return {};
    // For (3, 4) at rate 4 the length is 5 and the result (2.4, 0, 3.2), again of length 4.
    return {value.x / length * speedRate, 0.0f, value.y / length * speedRate};
}

void PlayerController::start()
{
    // Kept because OnCameraY writes the whole local position and would otherwise lose the camera's
    // depth.
    if (Engine::Camera* camera = MainCamera(*this))
        z = camera->transform().localPosition().z;
    character = gameObject().getComponent<Engine::CharacterController>();
    // The listeners capture a handle, not `this`, so one called after this component is gone finds
    // null and does nothing.
    const Engine::Handle<PlayerController> self(this);
    if (joystick)
        joystick->addListener([self](Engine::Vector2 v) {
            if (PlayerController* me = self.get())
                me->OnJoystick(v);
        });
    if (sliderCameraY)
        sliderCameraY->addListener([self](float v) {
            if (PlayerController* me = self.get())
                me->OnCameraY(v);
        });
    if (sliderCameraSize)
        sliderCameraSize->addListener([self](float v) {
            if (PlayerController* me = self.get())
                me->OnCameraSize(v);
        });
}

void PlayerController::OnJoystick(Engine::Vector2 value)
{
    if (character)
        character->simpleMove(WalkVelocity(value, speedRate));
}

void PlayerController::OnCameraY(float value)
{
    if (Engine::Camera* camera = MainCamera(*this))
        camera->transform().setLocalPosition({0.0f, value, z});
}

void PlayerController::OnCameraSize(float value)
{
    if (Engine::Camera* camera = MainCamera(*this))
        camera->setFieldOfView(value);
}

void PlayerController::fixedUpdate()
{
    if (Engine::Camera* camera = MainCamera(*this))
        camera->transform().lookAt(transform().position());
}

} // namespace HotFix_Common

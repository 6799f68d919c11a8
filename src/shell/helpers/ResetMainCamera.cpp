/*
 * Claims the main camera role in awake() only when the runtime reports no main camera, so one
 * already in place is not displaced.
 */
#include "shell/helpers/ResetMainCamera.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

#include <stdexcept>

void ResetMainCamera::awake()
{
    if (gameObject().runtime().rendering().mainCamera())
        return;
    auto* camera = gameObject().getComponent<Engine::Camera>();
    if (!camera)
        throw std::runtime_error("ResetMainCamera on \"" + gameObject().name() + "\": no camera");
    camera->setMain(true);
}

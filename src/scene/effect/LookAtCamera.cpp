#include "scene/effect/LookAtCamera.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace HotFix_Common {

// After every update, so that the camera's move of this frame is seen.
void LookAtCamera::lateUpdate()
{
    if (Engine::Camera* camera = gameObject().runtime().rendering().mainCamera())
        transform().lookAt(camera->transform().position());
}

} // namespace HotFix_Common

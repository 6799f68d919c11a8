/*
 * Turns the gradient on a private copy of the raw image's material, and does nothing without one.
 */
#include "shell/views/FrameCircle.h"

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

void FrameCircle::start()
{
    auto* image = gameObject().getComponent<Engine::RawImage>();
    if (!image || !image->material())
        return;
    _material = std::make_shared<Engine::Material>(*image->material());
    image->setMaterial(_material);
}

void FrameCircle::fixedUpdate()
{
    if (!_material)
        return;
    float angle = _material->properties().getFloat(kAngleProperty) + speed;
    // The excess is dropped: at speed 7.2, 178 becomes 185.2 and restarts at -180.
    if (angle > 180.0f)
        angle = -180.0f;
    _material->properties().setFloat(kAngleProperty, angle);
}

/*
 * Splits the drop in two: Play only places the object, while the physics step drives the fall
 * without asking whether Play was called.
 */
#include "scene/effect/ExtraDrop.h"

#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/effects/EffectFields.h"
#include "engine/physics/Rigidbody.h"

namespace HotFix_Common {

void ExtraDrop::deserialize(const nlohmann::json& fields)
{
    speed = fields.value("speed", speed);
    Engine::readField(fields, "start", start, Engine::readVector3);
}

void ExtraDrop::awake() { rb = gameObject().getComponent<Engine::Rigidbody>(); }

void ExtraDrop::Play()
{
    transform().setLocalPosition(start);
    transform().setLocalRotation(Engine::Quaternion::euler(90.0F, 0.0F, 0.0F));
    transform().setLocalScale(Engine::Vector3::one());
}

void ExtraDrop::fixedUpdate()
{
    // Replaces the whole velocity, so sideways motion and gathered gravity are lost; speed 10
    // gives (0, -10, 0).
    if (Engine::Rigidbody* body = rb.get())
        body->velocity = {0.0F, -speed, 0.0F};
}

} // namespace HotFix_Common

/*
 * Derives the draw order from the object's current depth in each late update, so an effect that
 * moves between depths is re-sorted without being told.
 */
#include "scene/effect/ParticleSystemAutoSortingOrder.h"

#include "scene/detail/ZOrderUtils.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void ParticleSystemAutoSortingOrder::deserialize(const nlohmann::json& fields)
{
    offsetZOrder = fields.value("offsetZOrder", offsetZOrder);
}

void ParticleSystemAutoSortingOrder::start() { ps = gameObject().getComponent<Engine::ParticleSystem>(); }

// After every update: the effect has moved for this frame.
void ParticleSystemAutoSortingOrder::lateUpdate()
{
    // The offset is added after the conversion, so it counts in order steps, not world units: an
    // order of 20 with offset 1 draws at 21.
    if (Engine::ParticleSystem* system = ps.get())
        system->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z) + offsetZOrder);
}

} // namespace HotFix_Common

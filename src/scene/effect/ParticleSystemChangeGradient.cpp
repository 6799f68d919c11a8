/*
 * Reads the two gradients from the template after the base's own fields and looks up the particle
 * system anew on each System call, so callers must check for null every time.
 */
#include "scene/effect/ParticleSystemChangeGradient.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeGradient::deserialize(const nlohmann::json& fields)
{
    ChangeMagicColor::deserialize(fields);
    Engine::readField(fields, "Blue", Blue, Engine::readMinMaxGradient);
    Engine::readField(fields, "Red", Red, Engine::readMinMaxGradient);
}

Engine::ParticleSystem* ParticleSystemChangeGradient::System() const
{
    return gameObject().getComponent<Engine::ParticleSystem>();
}

} // namespace HotFix_Common

#include "scene/effect/ParticleSystemChangeColorOverLifeTime.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeColorOverLifeTime::deserialize(const nlohmann::json& fields)
{
    ChangeMagicColor::deserialize(fields);
    Engine::readField(fields, "Blue", Blue, Engine::readMinMaxGradient);
    Engine::readField(fields, "Red", Red, Engine::readMinMaxGradient);
}

void ParticleSystemChangeColorOverLifeTime::SetColor(ColorSide side)
{
    if (auto* ps = gameObject().getComponent<Engine::ParticleSystem>())
        ps->colorOverLifetime.color = IsBlue(side) ? Blue : Red;
}

} // namespace HotFix_Common

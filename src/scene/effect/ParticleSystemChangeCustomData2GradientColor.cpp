#include "scene/effect/ParticleSystemChangeCustomData2GradientColor.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeCustomData2GradientColor::deserialize(const nlohmann::json& fields)
{
    ChangeMagicColor::deserialize(fields);
    Engine::readField(fields, "Blue", Blue, Engine::readMinMaxGradient);
    Engine::readField(fields, "Red", Red, Engine::readMinMaxGradient);
}

void ParticleSystemChangeCustomData2GradientColor::SetColor(ColorSide side)
{
    if (auto* ps = gameObject().getComponent<Engine::ParticleSystem>())
        ps->customData.custom2 = IsBlue(side) ? Blue : Red;
}

} // namespace HotFix_Common

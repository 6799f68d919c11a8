/*
 * Loads two side colours from the template and, on each SetColor, looks up the particle system and
 * replaces its whole Custom2 gradient, so nothing of an earlier gradient stays there.
 */
#include "scene/effect/ParticleSystemChangeCustomDataColor.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/effects/ParticleSystem.h"

namespace HotFix_Common {

void ParticleSystemChangeCustomDataColor::deserialize(const nlohmann::json& fields)
{
    ChangeMagicColor::deserialize(fields);
    Engine::readField(fields, "Blue", Blue, Engine::readColor);
    Engine::readField(fields, "Red", Red, Engine::readColor);
}

void ParticleSystemChangeCustomDataColor::SetColor(ColorSide side)
{
    if (auto* ps = gameObject().getComponent<Engine::ParticleSystem>())
        ps->customData.custom2 = Engine::MinMaxGradient(IsBlue(side) ? Blue : Red);
}

} // namespace HotFix_Common

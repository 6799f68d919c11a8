#include "scene/cards/CardPlaceAnimationBinder.h"

#include "scene/cards/PlaceAnimation.h"
#include "scene/effect/EffectParts.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void CardPlaceAnimationBinder::deserialize(const nlohmann::json& fields)
{
    m_animationPath = fields.value("Animation", m_animationPath);
}

void CardPlaceAnimationBinder::awake()
{
    if (!m_animationPath.empty() && !Animation)
        if (auto* t = FindPart<Engine::Transform>(*this, m_animationPath))
            Animation = &t->gameObject();
    Engine::GameObject* animation = Animation.get();
    if (!animation)
        return;
    animation->setActive(false);
    if (auto* place = animation->getComponent<PlaceAnimation>())
        place->Manager = &transform();
}

} // namespace HotFix_Common

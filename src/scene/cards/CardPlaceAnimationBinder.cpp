/*
 * Finds a card's flight object once in awake, hides it and tells its PlaceAnimation where to park.
 * A target already set in Animation wins over the path from the template, which wins over the
 * search.
 */
#include "scene/cards/CardPlaceAnimationBinder.h"

#include "scene/cards/PlaceAnimation.h"
#include "scene/detail/SceneFind.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void CardPlaceAnimationBinder::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    if (const auto it = fields.find("Animation"); it != fields.end() && it->is_string())
        m_animationPath = it->get<std::string>();
}

void CardPlaceAnimationBinder::awake()
{
    if (!Animation.get()) {
        if (!m_animationPath.empty()) {
            // A path that leads nowhere leaves Animation empty; the child search runs only when no
            // path was given.
            if (Engine::Transform* found = transform().find(m_animationPath))
                Animation = &found->gameObject();
        } else {
            for (std::size_t i = 0; i < gameObject().childCount() && !Animation.get(); ++i)
                if (PlaceAnimation* flight = FindInChildren<PlaceAnimation>(*gameObject().child(i)))
                    Animation = &flight->gameObject();
        }
    }
    Engine::GameObject* animation = Animation.get();
    if (!animation)
        return;
    // Hidden even when it carries no PlaceAnimation.
    animation->setActive(false);
    if (auto* flight = animation->getComponent<PlaceAnimation>())
        flight->Manager = &transform();
}

} // namespace HotFix_Common

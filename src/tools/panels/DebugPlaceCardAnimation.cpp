/*
 * Plays a card's flight from a template and schedules a second effect at its destination. Play
 * makes the object, starts its PlaceAnimation and requests the delayed call by name;
 * receiveMessage turns that name back into a call of DelayPlayMagicObject.
 */
#include "tools/panels/DebugPlaceCardAnimation.h"

#include "engine/GameObject.h"
#include "engine/ObjectTemplates.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/detail/ColorSide.h"
#include "scene/effect/AnimationPlay.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

void DebugPlaceCardAnimation::Play()
{
    Engine::Transform* start = StartPosition.get();
    Engine::Transform* end = EndPosition.get();
    if (!start || !end) {
        EngineTools::LogError("DebugPlaceCardAnimation: the start or end position is not set");
        return;
    }
    Engine::GameObject* made = gameObject().runtime().templates().instantiate(PlaceCardAnimation, &transform());
    if (!made) {
        EngineTools::LogError("DebugPlaceCardAnimation: no object template \"" + PlaceCardAnimation + "\"");
        return;
    }
    made->setName("PlaceCardAnimation");
    // Start and end are both passed as local positions, so they match the new object's space only
    // if the markers share its parent.
    made->transform().setLocalPosition(start->localPosition());
    if (auto* place = made->getComponent<PlaceAnimation>()) {
        place->Place(end->localPosition(), ColorSide::Blue);
        made->setActive(true);
    }
    // The name has to stay equal to the string receiveMessage compares with.
    invoke("DelayPlayMagicObject", DelayTime);
}

void DebugPlaceCardAnimation::DelayPlayMagicObject()
{
    Engine::GameObject* magic = MagicObject.get();
    const Engine::Transform* end = EndPosition.get();
    // Checked again because the delay leaves time for either object to go away after Play.
    if (!magic || !end)
        return;
    magic->transform().setPosition(end->position());
    if (auto* play = magic->getComponent<AnimationPlay>())
        play->Play(1.0F);
}

bool DebugPlaceCardAnimation::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    if (method == "DelayPlayMagicObject") {
        DelayPlayMagicObject();
        return true;
    }
    return Component::receiveMessage(method, argument);
}

} // namespace HotFix_Common

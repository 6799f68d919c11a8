#pragma once
// Calls into effect components that live in later scene folders (the effect
// animation player, the colour switchers) by their type name and a message,
// so that the card flight and the pools need not include them. A component
// answers the message through Component::receiveMessage:
//   AnimationPlay     "Play"     with the speed (a number)
//   ChangeMagicColor  "SetColor" with the ColorSide (a whole number)

#include "scene/detail/ColorSide.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <cstdint>

namespace HotFix_Common {

// The object's own AnimationPlay plays at `speed`; false when it has none.
inline bool PlayOwnAnimation(Engine::GameObject& object, float speed)
{
    Engine::Component* player = object.getComponentByTypeName("AnimationPlay");
    return player && player->receiveMessage("Play", static_cast<double>(speed));
}

// Every running ChangeMagicColor of the object's tree gets SetColor(side).
inline void SetMagicColors(Engine::GameObject& root, ColorSide side)
{
    if (!root.activeInHierarchy())
        return;
    for (std::size_t i = 0; i < root.componentCount(); ++i) {
        Engine::Component* c = root.componentAt(i);
        if (c && c->isActiveAndEnabled() && c->typeName().ends_with("ChangeMagicColor"))
            c->receiveMessage("SetColor", static_cast<std::int64_t>(side));
    }
    for (std::size_t i = 0; i < root.childCount(); ++i)
        SetMagicColors(*root.child(i), side);
}

} // namespace HotFix_Common

/*
 * Wires the close button once in awake and throws if it is missing.
 */
#include "shell/data/SelectTroopControl.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"

#include <stdexcept>

void SelectTroopControl::awake()
{
    Engine::Transform* child = transform().findChild("btnClose");
    Engine::Button* button = child ? child->gameObject().getComponent<Engine::Button>() : nullptr;
    if (!button)
        throw std::runtime_error("SelectTroopControl on \"" + gameObject().name() +
                                 "\": no child \"btnClose\" with a button");
    // The listener holds a handle to the panel, not a reference, so a click that comes after the
    // panel is destroyed finds null and does nothing.
    button->addListener([panel = Engine::Handle<Engine::GameObject>(&gameObject())] {
        if (Engine::GameObject* object = panel.get())
            object->setActive(false);
    });
}

#pragma once
// Binds the place-card flight of a card's view object (a magic view's own
// flight) to the object that manages it: when created, the flight object
// `Animation` is deactivated and its PlaceAnimation parks under this
// component's transform. The hero view flies it when the card is placed.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class CardPlaceAnimationBinder : public Engine::Component {
public:
    // Template field: "Animation", the path of the flight object below this
    // one (default: the first child carrying a PlaceAnimation).
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::GameObject> Animation; // carries a PlaceAnimation; may be empty

protected:
    void awake() override;

private:
    std::string m_animationPath;
};

} // namespace HotFix_Common

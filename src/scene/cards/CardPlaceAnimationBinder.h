#pragma once
// Binds a card template's place-card flight to the object that manages it:
// when created, its `Animation` object (carrying a PlaceAnimation) is
// switched off and the flight's Manager becomes this component's transform.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace HotFix_Common {

class CardPlaceAnimationBinder : public Engine::Component {
public:
    // Template field: "Animation" (a child path).
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::GameObject> Animation;

protected:
    void awake() override;

private:
    std::string m_animationPath;
};

} // namespace HotFix_Common

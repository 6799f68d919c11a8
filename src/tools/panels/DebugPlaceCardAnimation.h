#pragma once
// Plays the card-place flight of a developer scene: the template
// `PlaceCardAnimation` made under the panel at `StartPosition`, flown to
// `EndPosition` in the blue side's colour, and after `DelayTime` seconds the
// magic object moved to the end and played at speed 1. Play is bound to a
// button. Main thread.

#include "engine/Component.h"
#include "engine/Fwd.h"
#include "engine/Handle.h"

#include <string>
#include <string_view>

namespace HotFix_Common {

class DebugPlaceCardAnimation : public Engine::Component {
public:
    void Play();
    // The delayed step: the magic object to the end point, played.
    void DelayPlayMagicObject();

    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    std::string PlaceCardAnimation; // object template name
    Engine::Handle<Engine::Transform> StartPosition;
    Engine::Handle<Engine::Transform> EndPosition;
    Engine::Handle<Engine::GameObject> MagicObject;
    float DelayTime = 0.0F;
};

} // namespace HotFix_Common

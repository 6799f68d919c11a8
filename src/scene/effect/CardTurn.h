#pragma once
// A card that slides aside and turns over: StartFlip shows the back, slides
// the card to (80, 0, 0) in 0.5 s, then turns it in 60 steps of 3 degrees
// (one each 0.01 s), swapping back and front at step 30. It ends at 177
// degrees: the last step is 59. Nothing in the battle calls StartFlip; a
// button or an animation event of the card's template does (the message
// "StartFlip"). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

namespace Engine {
class Tween;
}

namespace HotFix_Common {

class CardTurn : public Engine::Component {
public:
    // Starting again while a flip runs drops that flip's slide and turn and
    // starts over, so only one ever moves the card.
    void StartFlip();
    // Called when the slide ends: starts the turn.
    void CardTurnCompleted();
    // Front takes the back's active state and the back the opposite.
    void Flip();

    // Template fields: "back", "front" (child paths).
    void deserialize(const nlohmann::json& fields) override;
    bool receiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    Engine::Handle<Engine::GameObject> back;
    Engine::Handle<Engine::GameObject> front;
    bool m_bBackIsActive = false;

protected:
    void awake() override;

private:
    std::string m_backPath;
    std::string m_frontPath;
    std::shared_ptr<Engine::Tween> m_slide; // the running slide, if any
    Engine::RoutineHandle m_turn;           // the running turn, if any
};

} // namespace HotFix_Common

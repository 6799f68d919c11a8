#pragma once
// The dialogue of the team treasure modes after the local hero died: leave
// the battle (`btnClose`) or keep watching (`btnContinue`). Hidden when the
// scene starts; the map shows it by activating the object. Leaving marks the
// local player as gone and asks the map to report the exit, then repeats the
// report every 0.1 s until the scene changes. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>

namespace Engine {
class Button;
}

namespace HotFix_Common {

class HeroDieDialogue : public Engine::Component {
public:
    static constexpr float kExitRepeat = 0.1f; // s between exit reports

    // Shows the dialogue in room types 3 and 5 (no other room has it).
    void Show();

    Engine::Handle<Engine::Button> btnClose;
    Engine::Handle<Engine::Button> btnContinue;
    // Reports the local player's exit; none: the running map's GameToExit.
    std::function<void()> gameToExit;

    [[nodiscard]] bool Exiting() const noexcept { return m_bExit; }

protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    void Bind();
    void Close();
    void Continue();
    void ReportExit();

    bool m_bExit = false;
    float m_fNext = 0.0f;
    // The buttons' listeners are added once: adding them on every show would
    // make one click leave (or follow) as many times as the dialogue was shown.
    // Each button is bound once, when it is first known.
    Engine::Handle<Engine::Button> m_boundClose;
    Engine::Handle<Engine::Button> m_boundContinue;
};

} // namespace HotFix_Common

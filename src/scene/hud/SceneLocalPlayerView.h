#pragma once
// The scene's side of the local player: the main camera's rig follows it, one
// range preview ("AttackDistance") is parked in the object pool ahead of the
// first card drag, and its on-screen joystick ("Joystick" of the battle
// templates) sits under the canvas's "BattleUI" in its dynamic mode, its
// deflections handed to the player. Main thread.

#include "battle/view/LocalPlayerView.h"
#include "engine/Handle.h"

#include <memory>

namespace Engine {
class GameObject;
class Joystick;
} // namespace Engine

namespace HotFix_Common {

class SceneLocalPlayerView final : public LocalPlayerView {
public:
    // `canvas`: the battle canvas that holds "BattleUI".
    explicit SceneLocalPlayerView(Engine::GameObject* canvas = nullptr) : m_canvas(canvas) {}
    void SetCanvas(Engine::GameObject* canvas) { m_canvas = canvas; }

    void OnInit(PlayerLocal& player) override;
    void MakeJoystick(PlayerLocal& player) override;
    [[nodiscard]] bool HasJoystick() const override { return m_joystick.alive(); }
    void SetJoystickActive(bool active) override;
    void PlayerGone(PlayerLocal& player) override;

    [[nodiscard]] Engine::Joystick* Joystick() const noexcept { return m_joystick.get(); }

private:
    void Adopt(Engine::GameObject* made);

    Engine::Handle<Engine::GameObject> m_canvas;
    Engine::Handle<Engine::Joystick> m_joystick;
    PlayerLocal* m_player = nullptr;
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0); // for loads that arrive later
};

} // namespace HotFix_Common

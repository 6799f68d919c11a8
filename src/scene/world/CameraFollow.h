#pragma once
// The battle camera: one orthographic main camera under a rig (its parent
// transform); only the rig moves, in the ground plane. Every rendered frame,
// after the updates, the camera step picks one mover in this order: a forced
// move to a point (GameData::g_v3CameraForceMoveTo), a drag
// (g_v3CameraMoveDirection), nothing once the battle has ended, following
// the local hero, a requested move (g_v3CameraMoveTo after
// g_fCameraMoveDelay). Every move is clamped to the follow rectangle. Main
// thread.

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector3.h"

#include <cstdint>

namespace Engine {
class Camera;
class MeshRenderer;
} // namespace Engine

namespace HotFix_Common {

class Player;

class CameraFollow : public Engine::Component {
public:
    // The battle flow's set-up: speed 10, the ground mask, no drag, and the
    // main camera's orthographic size 4.
    void Init();
    // The rig's allowed positions: the renderer's world bounds in x and z.
    void InitMoveBounds(const Engine::MeshRenderer& renderer);
    // The followed player (none: no one). With a living hero that has a view
    // the rig moves there at once.
    void SetPlayer(Player* player);
    [[nodiscard]] Player* GetPlayer() const noexcept { return m_player; }
    // Clamped to the rectangle; clears the drag offset; the centre ray then
    // gives MiniMapRect::Center.
    void MoveToPosition(float x, float y, float z);
    // One camera step of `dt` seconds (lateUpdate runs it with the frame time).
    void Step(float dt);

    [[nodiscard]] const Engine::Rect& MoveRect() const noexcept { return m_rect; }
    [[nodiscard]] bool Following() const noexcept { return m_bFollow; }
    [[nodiscard]] bool Dragging() const noexcept { return m_bDrag; }

    Engine::Vector3 offset{};
    float speed = 0.0F;
    std::uint32_t mask = 0;

protected:
    void lateUpdate() override;
    void onDestroy() override;

private:
    [[nodiscard]] Engine::Transform& Rig() const;
    [[nodiscard]] Engine::Camera* OwnCamera() const;

    [[nodiscard]] Player* Followed() const;

    Player* m_player = nullptr; // checked against the battle's players (IsBattlePlayer) before use
    Engine::Rect m_rect{-1.0e6F, -1.0e6F, 2.0e6F, 2.0e6F};
    bool m_bFollow = false;
    bool m_bInited = false;
    Engine::Vector3 m_v3StartPosition{};
    bool m_bDrag = false;
};

} // namespace HotFix_Common

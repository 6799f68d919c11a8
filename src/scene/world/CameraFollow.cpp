/*
 * Moves the camera rig once per late frame by the first mover that applies: a forced move, then a
 * drag, then following the hero or gliding to a requested point. Requests come through shared
 * GameData vectors in which zero means none. Every move ends in MoveToPosition, which keeps the
 * rig inside m_rect and updates the mini-map centre, so InitMoveBounds has to set that rectangle
 * first.
 */
#include "scene/world/CameraFollow.h"

#include "scene/detail/BattlePlayers.h"
#include "scene/detail/SceneLayers.h"
#include "scene/world/CameraMove.h"
#include "scene/world/MiniMapRect.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace HotFix_Common {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0F, 1.0F); }

// Compares squared lengths, which saves the root. A target at the world origin therefore reads as
// no request.
bool IsZero(const Engine::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < kZeroSquared; }

// The view position of `player`'s living hero, or none.
std::optional<Engine::Vector3> HeroView(const Player* player)
{
    // The tests run from the outside in, so each pointer is known before it is used. A dead hero
    // gives none, and the camera stops following it.
    if (!player || !player->m_hero || player->m_hero->bKilled() || !player->m_hero->m_viewController)
        return std::nullopt;
    return player->m_hero->m_viewController->ViewPosition();
}

} // namespace

void CameraFollow::Init()
{
    speed = 10.0F;
    mask = kGroundMask;
    m_bDrag = false;
    m_v3StartPosition = Engine::Vector3::zero();
    if (Engine::Camera* camera = OwnCamera())
        camera->setOrthographicSize(4.0F);
}

void CameraFollow::InitMoveBounds(const Engine::MeshRenderer& renderer)
{
    const Engine::Bounds b = renderer.worldBounds();
    // The rectangle lies on the ground, so its y and height hold world z. Centre (10, 20) with
    // extents (5, 8) gives x from 5 to 15 and z from 12 to 28.
    m_rect = {b.center.x - b.extents.x, b.center.z - b.extents.z, 2 * b.extents.x, 2 * b.extents.z};
}

// The stored pointer goes through IsBattlePlayer before its members are read.
Player* CameraFollow::Followed() const { return IsBattlePlayer(m_player) ? m_player : nullptr; }

void CameraFollow::SetPlayer(Player* player)
{
    m_player = player;
    // The camera jumps to the hero without easing, and stays where it is when there is no living
    // hero.
    if (const std::optional<Engine::Vector3> at = HeroView(Followed()))
        MoveToPosition(at->x, 0.0F, at->z);
}

Engine::Transform& CameraFollow::Rig() const
{
    // Moving the parent leaves the camera's own local offset and tilt alone. A camera without a
    // parent is moved itself.
    Engine::Transform* parent = transform().parent();
    return parent ? *parent : transform();
}

Engine::Camera* CameraFollow::OwnCamera() const { return gameObject().getComponent<Engine::Camera>(); }

void CameraFollow::MoveToPosition(float x, float y, float z)
{
    x = std::clamp(x, m_rect.x, m_rect.x + m_rect.width);
    z = std::clamp(z, m_rect.y, m_rect.y + m_rect.height);
    Rig().setPosition({x, y, z});
    // A drag is used up by one move; it has to be written again for the next step.
    GameData::g_v3CameraMoveDirection = Engine::Vector3::zero();
    // The centre stays zero when there is no camera or the ray misses the ground. The ray is cast
    // after the rig has moved, so it measures the new place.
    MiniMapRect::Center = Engine::Vector3::zero();
    if (Engine::Camera* camera = OwnCamera()) {
        const Engine::Screen& screen = gameObject().runtime().screen();
        // Screen pixels, as the ray's input is.
        const Engine::Ray ray =
            camera->screenPointToRay(static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2));
        if (const auto hit = gameObject().runtime().physics().Raycast(ray.origin, ray.direction,
                                                                      std::numeric_limits<float>::infinity(), mask))
            MiniMapRect::Center = hit->point;
    }
}

void CameraFollow::Step(float dt)
{
    const Engine::Vector3 p = Rig().position();
    Engine::Vector3& force = GameData::g_v3CameraForceMoveTo;
    if (!IsZero(force)) {
        // Covers a share of the remaining way: speed 10 and dt 0.02 give 0.2. The clamp keeps a
        // long frame from overshooting.
        const float t = Clamp01(speed * dt);
        const Engine::Vector3 n{p.x + (force.x - p.x) * t, p.y + (0 - p.y) * t, p.z + (force.z - p.z) * t};
        // The move ends near the target's ground point, or near the nearest
        // point of the follow rectangle when the target lies outside it (the
        // rig never gets closer, and the move would hold the camera for good).
        const Engine::Vector3 goal{std::clamp(force.x, m_rect.x, m_rect.x + m_rect.width), 0.0F,
                                   std::clamp(force.z, m_rect.y, m_rect.y + m_rect.height)};
        const Engine::Vector3 clampedN{std::clamp(n.x, m_rect.x, m_rect.x + m_rect.width), n.y,
                                       std::clamp(n.z, m_rect.y, m_rect.y + m_rect.height)};
        if ((clampedN - goal).magnitude() < 0.1F)
            force = Engine::Vector3::zero();
        if (Engine::Camera* camera = OwnCamera()) {
            const float s = camera->orthographicSize();
            // Zooms towards size 2.5 during the forced move: from 4, a dt of 0.02 gives 3.97.
            camera->setOrthographicSize(s + (2.5F - s) * Clamp01(dt));
        }
        MoveToPosition(n.x, n.y, n.z);
        return;
    }
    // Copied, because MoveToPosition zeroes the shared vector.
    const Engine::Vector3 drag = GameData::g_v3CameraMoveDirection;
    if (drag.magnitude() > 0.0F) {
        if (!m_bDrag) {
            m_bDrag = true;
            m_v3StartPosition = p;
        }
        // A drag lets go of the player, and following starts again only after SetPlayer. The rig
        // moves against the drag vector.
        m_player = nullptr;
        m_bFollow = false;
        MoveToPosition(p.x - drag.x, p.y, p.z - drag.z);
        return;
    }
    if (GameData::g_bBattleEnd.load())
        return;
    m_bDrag = false;
    m_v3StartPosition = Engine::Vector3::zero();
    Engine::Vector3 n = p;
    Player* player = Followed();
    if (GameData::g_bReplayMode) {
        m_bFollow = true;
    } else if (HeroView(player)) {
        if (m_bInited) {
            const UnitHero& hero = *player->m_hero;
            // Follows while the hero moves or its duration is still below 1. When it stands, a
            // requested glide may take over.
            m_bFollow =
                hero.m_fixCurrentMoveSpeed > LockStep::Fix64::Zero || hero.m_fixActuallyDuration < LockStep::Fix64::One;
        } else {
            m_bInited = true;
            // The first step with a living hero aims straight at it, unless a branch below
            // replaces n.
            const Engine::Vector3 h = *HeroView(player);
            n = {h.x, 0.0F, h.z};
        }
    }
    const std::optional<Engine::Vector3> hero = HeroView(player);
    Engine::Vector3& to = GameData::g_v3CameraMoveTo;
    if (m_bFollow && hero) {
        // Following cancels a waiting glide, so it can't pull the camera away when the hero stops.
        to = Engine::Vector3::zero();
        const float t = Clamp01(2 * speed * dt);
        n = {p.x + (hero->x - p.x) * t, p.y + (0 - p.y) * t, p.z + (hero->z - p.z) * t};
    } else if (!IsZero(to)) {
        if (GameData::g_fCameraMoveDelay > 0.0F) {
            // The glide waits until the delay is used up; the step that brings it to zero doesn't
            // move yet.
            GameData::g_fCameraMoveDelay -= dt;
        } else {
            GameData::g_fCameraMoveDelay = 0.0F;
            const float t = Clamp01(speed * dt);
            n = p + (to - p) * t;
        }
    }
    MoveToPosition(n.x, n.y, n.z);
}

void CameraFollow::lateUpdate() { Step(gameObject().runtime().time().deltaTime); }

// The shared vector outlives this component, so an unfinished forced move would otherwise steer
// the next camera.
void CameraFollow::onDestroy() { GameData::g_v3CameraForceMoveTo = Engine::Vector3::zero(); }

} // namespace HotFix_Common

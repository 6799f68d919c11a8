/*
 * Turns pointer drags into either card events or camera movement. Each of the three handlers asks
 * Placing() afresh, so the choice is made per event, not once per drag. For the camera,
 * OnBeginDrag stores a ground point and sets m_bDraging, OnDrag measures from that point, and
 * OnEndDrag clears the request.
 */
#include "scene/world/ScreenDrag.h"

#include "scene/world/CameraMove.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

#include <limits>

namespace HotFix_Common {

Engine::Vector3 ScreenDrag::GroundUnder(Engine::Vector2 screen)
{
    Engine::Runtime& runtime = gameObject().runtime();
    const Engine::Camera* camera = runtime.rendering().mainCamera();
    if (!camera)
        return Engine::Vector3::zero();
    // The ray takes screen pixels, as the pointer gives them.
    clickRay = camera->screenPointToRay(screen.x, screen.y);
    // mask limits which colliders the ray can hit. The hit's height is dropped, so the points
    // compared during a drag lie in the plane y = 0.
    const auto hit =
        runtime.physics().Raycast(clickRay.origin, clickRay.direction, std::numeric_limits<float>::infinity(), mask);
    return hit ? Engine::Vector3{hit->point.x, 0.0F, hit->point.z} : Engine::Vector3::zero();
}

void ScreenDrag::OnBeginDrag(Engine::PointerEventData& data)
{
    if (Placing()) {
        cards->OnBeginDrag(data);
        return;
    }
    if (forbidInDrag) {
        const Engine::Rect r = forbidInDrag->rect();
        const auto w = static_cast<float>(gameObject().runtime().screen().width());
        const Engine::Vector2 p = data.position;
        // The rectangle's x counts from the right screen edge, hence the added width: with x -300,
        // width 300 and a 1920 pixel screen, presses from 1620 up to but not including 1920 are
        // refused.
        if (r.x + w <= p.x && p.x < r.x + w + r.width && r.y <= p.y && p.y < r.y + r.height)
            return;
    }
    m_bDraging = true;
    m_v3BeginPosition = GroundUnder(data.position);
}

void ScreenDrag::OnDrag(Engine::PointerEventData& data)
{
    if (Placing()) {
        cards->OnDrag(data);
        return;
    }
    // A refused begin leaves the flag unset, which makes the rest of that drag do nothing.
    if (!m_bDraging)
        return;
    // The offset is measured from the begin point, not from the previous event: begin (10, 0, 5)
    // and hit (12, 0, 4) give (2, 0, -1).
    const Engine::Vector3 hit = GroundUnder(data.position);
    CameraMove::CameraMoveDirection(
        {hit.x - m_v3BeginPosition.x, 0.0F - m_v3BeginPosition.y, hit.z - m_v3BeginPosition.z});
}

void ScreenDrag::OnEndDrag(Engine::PointerEventData& data)
{
    if (Placing()) {
        cards->OnEndDrag(data);
        m_bDraging = false;
        return;
    }
    if (m_bDraging) {
        CameraMove::ClearCameraMoveDirection();
        m_bDraging = false;
    }
}

} // namespace HotFix_Common

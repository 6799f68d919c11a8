/*
 * Turns pointer events on the mini map into a camera target. Clicks and drags share one path: the
 * screen point becomes a point local to the image, MapPoint scales it to the battle map, and the
 * result goes into the camera globals. The begin and end of a drag do nothing, since each drag
 * event carries a full position of its own.
 */
#include "scene/world/MiniMapClickAndDrag.h"

#include "scene/world/CameraFollow.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Rect.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace HotFix_Common {

namespace {

// The first raw image on `object` or below it, depth first.
Engine::RawImage* FirstRawImage(Engine::GameObject& object)
{
    if (auto* image = object.getComponent<Engine::RawImage>())
        return image;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (Engine::RawImage* image = FirstRawImage(*object.child(i)))
            return image;
    return nullptr;
}

} // namespace

void MiniMapClickAndDrag::start()
{
    m_rt = gameObject().getComponent<Engine::RectTransform>();
    m_frameImage = FirstRawImage(gameObject());
}

Engine::Vector3 MiniMapClickAndDrag::MapPoint(Engine::Vector2 local, const Engine::Rect& rect)
{
    // The divisions below need a rectangle with an area. An empty one gives the zero vector, the
    // value that CameraMove also writes to clear a requested move.
    if (rect.width <= 0.0F || rect.height <= 0.0F)
        return Engine::Vector3::zero();
    const float sx = static_cast<float>(GameData::g_v2MapSize.x);
    const float sz = static_cast<float>(GameData::g_v2MapSize.y);
    // Fractions of the image from its lower-left corner; with a top-left
    // pivot this is ((lx - w / 2) / w * sx, (ly + h / 2) / h * sz).
    const float u = (local.x - rect.x) / rect.width;
    const float v = (local.y - rect.y) / rect.height;
    // A map 200 wide centred on 10 with u = 0.75 gives x = 0.25 * 200 + 10 = 60.
    return {(u - 0.5F) * sx + static_cast<float>(GameData::g_v2MapCenter.x), 0.0F,
            (v - 0.5F) * sz + static_cast<float>(GameData::g_v2MapCenter.y)};
}

void MiniMapClickAndDrag::MoveCamera(const Engine::PointerEventData& data)
{
    Engine::RectTransform* rt = m_rt.get();
    if (!rt)
        rt = gameObject().getComponent<Engine::RectTransform>();
    Engine::Vector2 local;
    if (!rt || !rt->screenPointToLocal(data.position, data.pressEventCamera, local))
        return;
    GameData::g_v3CameraMoveTo = MapPoint(local, rt->rect());
    // A leftover drag offset would go before the requested move in the camera step.
    GameData::g_v3CameraMoveDirection = Engine::Vector3::zero();
    // Following a hero also goes before a requested move, so in a replay it has to end for the
    // request to take effect.
    if (GameData::g_bReplayMode)
        if (Engine::Camera* main = gameObject().runtime().rendering().mainCamera())
            if (auto* follow = main->gameObject().getComponent<CameraFollow>())
                follow->SetPlayer(nullptr);
}

void MiniMapClickAndDrag::OnDrag(Engine::PointerEventData& data) { MoveCamera(data); }

void MiniMapClickAndDrag::OnBeginDrag(Engine::PointerEventData&) {}

void MiniMapClickAndDrag::OnEndDrag(Engine::PointerEventData&) {}

void MiniMapClickAndDrag::OnPointerClick(Engine::PointerEventData& data) { MoveCamera(data); }

} // namespace HotFix_Common

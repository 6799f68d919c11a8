#pragma once
// On the mini map's image: a click or a drag asks the battle camera to move
// to the map point under the pointer (GameData::g_v3CameraMoveTo). The whole
// image spans the map's size around the map's centre, whatever its pivot. In
// replays the camera stops following. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class RawImage;
class RectTransform;
} // namespace Engine

namespace HotFix_Common {

class MiniMapClickAndDrag : public Engine::Component,
                            public Engine::PointerClickHandler,
                            public Engine::BeginDragHandler,
                            public Engine::DragHandler,
                            public Engine::EndDragHandler {
public:
    void onPointerClick(Engine::PointerEventData& data) override { OnPointerClick(data); }
    void onBeginDrag(Engine::PointerEventData& data) override { OnBeginDrag(data); }
    void onDrag(Engine::PointerEventData& data) override { OnDrag(data); }
    void onEndDrag(Engine::PointerEventData& data) override { OnEndDrag(data); }

    virtual void OnDrag(Engine::PointerEventData& data);
    virtual void OnBeginDrag(Engine::PointerEventData& data);
    virtual void OnEndDrag(Engine::PointerEventData& data);
    virtual void OnPointerClick(Engine::PointerEventData& data);

    // The map point (height 0) for a point of the image's local rectangle
    // `rect` (pivot at the origin), from GameData's map size and centre.
    [[nodiscard]] static Engine::Vector3 MapPoint(Engine::Vector2 local, const Engine::Rect& rect);

protected:
    void start() override;

private:
    void MoveCamera(const Engine::PointerEventData& data);

    Engine::Handle<Engine::RectTransform> m_rt;
    Engine::Handle<Engine::RawImage> m_frameImage;
};

} // namespace HotFix_Common
